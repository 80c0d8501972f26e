// Figures of the web page (not a test): load to interactive on loopback, the size of its
// JavaScript and WebAssembly gzipped (the font aside), from bench.html the work of one tick
// and a 600-tick playback on the page's clock, and the longest stall of the page's main thread
// while it makes the heaviest downloads (the aim: under 100 ms). Run: node tests/web/figures.mjs
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve, siteDir, watchStalls } from './harness.mjs';

const ALL_BUTTONS = '(A1B2C3D4E5F6G7)A+B+C+D+E+F+G';
const HEAVY = [
  { button: 'Download GIF', command: '2 [999999999] 3' },
  { button: 'Download GIF', command: `2 ${'[999999999] '.repeat(85)}3` },
  { button: 'Download GIF', command: ALL_BUTTONS + '28'.repeat(496) },
  { button: 'Download sheet', command: ALL_BUTTONS + '28'.repeat(480) },
  // Refused (taller than the browser's canvas): no download, a message.
  { button: 'Download sheet', command: ALL_BUTTONS + '28'.repeat(490), refused: true },
];

// The time a download takes and the longest stall of the main thread meanwhile.
async function stallWhile(browser, server, { button, command, refused }) {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await page.getByRole('button', { name: 'Play' }).and(page.locator(':enabled')).waitFor();
  await page.getByRole('textbox', { name: 'Command' }).fill(command);
  const probe = await watchStalls(page);
  const started = Date.now();
  if (refused) {
    await page.getByRole('button', { name: button }).click();
    await page.getByRole('status').filter({ hasText: 'No sheet' }).waitFor({ timeout: 120000 });
  } else {
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), page.getByRole('button', { name: button }).click()]);
    await download.path();
  }
  const took = Date.now() - started;
  const stalls = await probe.stalls();
  await page.close();
  return { button, command: command.length > 40 ? `${command.slice(0, 40)}… (${command.length} characters)` : command, ms: took, longestStallMs: stalls };
}

const server = await serve();
const browser = await launch();
try {
  const loads = [];
  for (let i = 0; i < 15; ++i) {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-interactive').length > 0);
    loads.push(await page.evaluate(() => performance.getEntriesByName('kazanami-interactive')[0].startTime));
    await page.close();
  }
  loads.sort((a, b) => a - b);

  let gzipped = 0, raw = 0;
  const files = readdirSync(siteDir).filter((f) => /\.(js|wasm|html|css)$/.test(f) && !f.startsWith('bench'));
  for (const f of files) {
    const bytes = readFileSync(join(siteDir, f));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  const font = readFileSync(join(siteDir, 'fonts', 'ipagp.ttf'));

  const page = await browser.context.newPage();
  await page.goto(`${server.url}bench.html`);
  await page.waitForFunction(() => window.figures, null, { timeout: 120000 });
  const bench = await page.evaluate(() => window.figures);
  await page.close();

  const downloads = [];
  for (const heavy of HEAVY) downloads.push(await stallWhile(browser, server, heavy));

  console.log(JSON.stringify({
    loadToInteractiveMs: { runs: loads.length, median: +loads[7].toFixed(1), max: +loads.at(-1).toFixed(1) },
    pageBytes: { files, raw, gzipped, fontBytes: font.length, fontGzipped: gzipSync(font, { level: 9 }).length },
    ...bench,
    downloads,
  }, null, 2));
} finally {
  await browser.close();
  await server.close();
}
