// The README's pictures of the page (not a test): the page at a desktop's and a phone's size,
// and the overlay view on nothing, each with a combo of the examples file held mid-way; and a
// practice of a quarter circle whose third step came late, by key events at set ticks.
// Run: node tests/web/screenshots.mjs [NAME] (after the web build); writes docs/page-*.png, or
// only those whose name holds NAME.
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
  const only = process.argv[2] ?? '';
  for (const shot of shots.filter((s) => s.file.includes(only))) {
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
  if ('page-practice.png'.includes(only)) await practiceShot();
} finally {
  await browser.close();
  await server.close();
}

// The practice's view after an attempt: keys at ticks of the page's own clock (kazanamiTestTime).
async function practiceShot() {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.emulateMedia({ colorScheme: 'light' });
  await page.addInitScript(() => { window.kazanamiTestTime = 0; });
  await page.goto(`${server.url}#c=${encodeURIComponent('(B1) 2 . 3 . 6 . 6+B')}&practice=1`);
  const setTime = (t) => page.evaluate((ms) => { window.kazanamiTestTime = ms; }, t);
  await page.locator('#practice-status', { hasText: '3…' }).waitFor();
  await setTime(1500);
  await page.locator('#practice-status', { hasText: 'Go!' }).waitFor();
  const t0 = 20000;
  for (const [tick, keys] of [[1, '+KeyS'], [4, '+KeyD'], [9, '-KeyS'], [10, '+KeyU'], [12, '-KeyU -KeyD']]) {
    await setTime(t0 + 16 * (tick - 1) + (tick > 1 ? 8 : 0));
    for (const key of keys.split(' ')) {
      if (key[0] === '+') await page.keyboard.down(key.slice(1));
      else await page.keyboard.up(key.slice(1));
    }
  }
  await setTime(t0 + 16 * 1000);
  await page.locator('#practice-status', { hasText: 'Attempt recorded.' }).waitFor();
  await page.locator('#practice-view').screenshot({ path: docs('page-practice.png') });
  console.log('docs/page-practice.png');
  await page.close();
}
