// The README's pictures of the page (not a test): the page at a desktop's and a phone's size,
// and the overlay view on nothing, each with a combo of the examples file held mid-way.
// Run: node tests/web/screenshots.mjs (after the web build); writes docs/page-*.png.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { launch, serve } from './harness.mjs';

const docs = (name) => fileURLToPath(new URL(`../../docs/${name}`, import.meta.url));
const combo = readFileSync(fileURLToPath(new URL('../../examples/combos.txt', import.meta.url)), 'utf8').trim().split('\n').at(-1);
const held = `#c=${encodeURIComponent(combo)}&t=12`;

const shots = [
  { file: 'page-desktop.png', width: 1280, height: 900, hash: held },
  { file: 'page-phone.png', width: 390, height: 844, hash: held, mobile: true },
  { file: 'page-overlay.png', width: 612, height: 184, hash: `${held}&view=panel&bg=transparent&scale=2`, clear: true },
];

const server = await serve();
const browser = await launch();
try {
  for (const shot of shots) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: shot.width, height: shot.height });
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: shot.width, height: shot.height, deviceScaleFactor: 1, mobile: !!shot.mobile });
    await page.emulateMedia({ colorScheme: 'light' });
    await page.goto(server.url + shot.hash);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
    await page.screenshot({ path: docs(shot.file), omitBackground: !!shot.clear });
    console.log(`docs/${shot.file}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
