// The README's pictures of the page (not a test): the page at a desktop's and a phone's size,
// and the overlay view on nothing, each with a combo of the examples file held mid-way; the
// overlay with its counts and outline over dark footage's grey; the live view after a quarter
// circle and a press typed at set ticks; and a practice of a quarter circle whose third step
// came late, by key events at set ticks.
// Run: node tests/web/screenshots.mjs [NAME] (after the web build); writes docs/page-*.png, or
// only those whose name holds NAME.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { launch, serve } from './harness.mjs';

const docs = (name) => fileURLToPath(new URL(`../../docs/${name}`, import.meta.url));
const combo = readFileSync(fileURLToPath(new URL('../../examples/combos.txt', import.meta.url)), 'utf8')
  .trim()
  .split('\n')
  .at(-1);
const held = `#c=${encodeURIComponent(combo)}&t=12`;

const shots = [
  { file: 'page-desktop.png', width: 1280, height: 900, hash: held },
  { file: 'page-phone.png', width: 390, height: 844, hash: held, mobile: true },
  { file: 'page-overlay.png', width: 612, height: 184, hash: `${held}&view=panel&bg=transparent&scale=2`, clear: true },
  {
    file: 'page-outline.png',
    width: 612,
    height: 184,
    hash: `${held}&view=panel&outline=1&counts=1&scale=2`,
    under: '#303840',
  },
  {
    file: 'page-live.png',
    width: 612,
    height: 184,
    hash: '#view=live&counts=1&scale=2',
    clear: true,
    // Keys at their ticks (16 ms each), the picture taken at the last tick's end.
    keys: [
      [3, '+KeyS'],
      [9, '+KeyD'],
      [14, '-KeyS'],
      [15, '+KeyU'],
      [22, '-KeyU'],
      [30, '-KeyD'],
    ],
    until: 40,
  },
];

const server = await serve();
const browser = await launch();
try {
  const only = process.argv[2] ?? '';
  for (const shot of shots.filter((s) => s.file.includes(only))) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: shot.width, height: shot.height });
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: shot.width,
      height: shot.height,
      deviceScaleFactor: 1,
      mobile: !!shot.mobile,
    });
    await page.emulateMedia({ colorScheme: 'light' });
    if (shot.keys)
      await page.addInitScript(() => {
        window.kazanamiTestTime = 0;
      });
    await page.goto(server.url + shot.hash);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
    const at = (ms) =>
      page.evaluate(
        (t) =>
          new Promise((r) => {
            window.kazanamiTestTime = t;
            requestAnimationFrame(() => requestAnimationFrame(r));
          }),
        ms,
      );
    for (const [tick, keys] of shot.keys ?? []) {
      await at(16 * tick - 8);
      for (const k of keys.split(' '))
        await (k[0] === '+' ? page.keyboard.down(k.slice(1)) : page.keyboard.up(k.slice(1)));
    }
    if (shot.until) await at(16 * shot.until);
    if (shot.under) await page.addStyleTag({ content: `html, body { background: ${shot.under} !important; }` });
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
  await page.addInitScript(() => {
    window.kazanamiTestTime = 0;
  });
  await page.goto(`${server.url}#c=${encodeURIComponent('(B1) 2 . 3 . 6 . 6+B')}&practice=1`);
  const setTime = (t) =>
    page.evaluate((ms) => {
      window.kazanamiTestTime = ms;
    }, t);
  await page.locator('#practice-status', { hasText: '3…' }).waitFor();
  await setTime(1500);
  await page.locator('#practice-status', { hasText: 'Go!' }).waitFor();
  const t0 = 20000;
  for (const [tick, keys] of [
    [1, '+KeyS'],
    [4, '+KeyD'],
    [9, '-KeyS'],
    [10, '+KeyU'],
    [12, '-KeyU -KeyD'],
  ]) {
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
