// The README's pictures of the page (not a test): the page at a desktop's and a phone's size,
// and the overlay view on nothing, each with a combo of the examples file held mid-way; the
// overlay with its counts and outline over dark footage's grey; the live view after a quarter
// circle and a press typed at set ticks.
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
  { file: 'page-outline.png', width: 612, height: 184, hash: `${held}&view=panel&outline=1&counts=1&scale=2`, under: '#303840' },
  {
    file: 'page-live.png', width: 612, height: 184, hash: '#view=live&counts=1&scale=2', clear: true,
    // Keys at their ticks (16 ms each), the picture taken at the last tick's end.
    keys: [[3, '+KeyS'], [9, '+KeyD'], [14, '-KeyS'], [15, '+KeyU'], [22, '-KeyU'], [30, '-KeyD']], until: 40,
  },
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
    if (shot.keys) await page.addInitScript(() => { window.kazanamiTestTime = 0; });
    await page.goto(server.url + shot.hash);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
    const at = (ms) => page.evaluate((t) => new Promise((r) => { window.kazanamiTestTime = t; requestAnimationFrame(() => requestAnimationFrame(r)); }), ms);
    for (const [tick, keys] of shot.keys ?? []) {
      await at(16 * tick - 8);
      for (const k of keys.split(' ')) await (k[0] === '+' ? page.keyboard.down(k.slice(1)) : page.keyboard.up(k.slice(1)));
    }
    if (shot.until) await at(16 * shot.until);
    if (shot.under) await page.addStyleTag({ content: `html, body { background: ${shot.under} !important; }` });
    await page.screenshot({ path: docs(shot.file), omitBackground: !!shot.clear });
    console.log(`docs/${shot.file}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
