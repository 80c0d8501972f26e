import { launch, serve } from './harness.mjs';
const server = await serve();
const browser = await launch();
const hash = process.argv[2] ?? '';
for (const [w, h, dark] of [[1280, 900], [390, 844], [320, 640], [390, 844, 1]]) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: w, height: h });
  if (dark) await page.emulateMedia({ colorScheme: 'dark' });
  await page.goto(server.url + hash);
  await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
  await page.waitForTimeout(300);
  await page.screenshot({ path: `/tmp/x/shot-${w}${dark ? '-dark' : ''}.png`, fullPage: true });
  console.log(w, await page.evaluate(() => ({ sw: document.documentElement.scrollWidth, cw: document.documentElement.clientWidth, panel: document.getElementById('panel').getBoundingClientRect().width })));
  await page.close();
}
await browser.close(); await server.close();
