import { launch, serve, watchStalls } from './harness.mjs';
const server = await serve(); const b = await launch();
const cmds = ['"Bench" #FF8000 "go" ' + '2369874123698741'.repeat(70).slice(0, 1000),
  '(A1B2C3D4E5F6G7)' + '#123456"x"6abcdefg#654321"y"4ABCDEFG'.repeat(30), '(A1B2C3D4E5F6G7)A+B+C+D+E+F+G' + '28'.repeat(480)];
for (const command of cmds) {
  const page = await b.context.newPage(); await page.goto(server.url);
  await page.getByRole('button', { name: 'Play' }).and(page.locator(':enabled')).waitFor();
  await page.getByRole('textbox', { name: 'Command' }).fill(command);
  await page.evaluate(() => { window.notices = []; const s = document.querySelector('[role=status]'); new MutationObserver(() => window.notices.push(s.textContent)).observe(s, { childList: true, characterData: true, subtree: true }); });
  const probe = await watchStalls(page);
  for (const button of ['Download GIF', 'Download sheet']) {
    const t0 = Date.now();
    const [d] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.getByRole('button', { name: button }).click()]);
    await d.path();
    console.log(button, command.slice(0, 30), 'ms', Date.now() - t0, await probe.stalls(), JSON.stringify(await page.evaluate(() => window.notices)));
  }
  await page.close();
}
await b.close(); await server.close();
