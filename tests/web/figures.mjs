// Figures of the web page (not a test): load to interactive on loopback, the size of its
// JavaScript and WebAssembly gzipped (the font aside), and from bench.html the work of one
// tick and a 600-tick playback on the page's clock. Run: node tests/web/figures.mjs
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve, siteDir } from './harness.mjs';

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

  console.log(JSON.stringify({
    loadToInteractiveMs: { runs: loads.length, median: +loads[7].toFixed(1), max: +loads.at(-1).toFixed(1) },
    pageBytes: { files, raw, gzipped, fontBytes: font.length, fontGzipped: gzipSync(font, { level: 9 }).length },
    ...bench,
  }, null, 2));
} finally {
  await browser.close();
  await server.close();
}
