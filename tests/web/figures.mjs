// Figures of the web page (not a test): load to interactive on loopback, as it is and with
// the CPU throttled 4x (medians of 15 fresh loads, nothing cached; the aims: 150 and 400 ms),
// the bytes of the first load as the responses brought them (the aim: 300 kB), from
// bench.html the work of one tick and a 600-tick playback on the page's clock, and the
// longest stall of the page's main thread while it makes the heaviest downloads (the aim:
// under 100 ms). Run: node tests/web/figures.mjs [--no-downloads]
import { launch, serve, watchStalls } from './harness.mjs';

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
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: 120000 }),
      page.getByRole('button', { name: button }).click(),
    ]);
    await download.path();
  }
  const took = Date.now() - started;
  const stalls = await probe.stalls();
  await page.close();
  return {
    button,
    command: command.length > 40 ? `${command.slice(0, 40)}… (${command.length} characters)` : command,
    ms: took,
    longestStallMs: stalls,
  };
}

// One fresh load (no cache) of `hash`, the CPU slowed `throttle` times: the time from the
// navigation's start to the page's interactive mark, and what came over the wire until its
// first panel was shown.
async function load(browser, server, hash = '', throttle = 1) {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (throttle !== 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(server.url + hash);
  await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
  const result = await page.evaluate(() => {
    const until = performance.getEntriesByName('kazanami-first-panel')[0].startTime;
    const entries = [
      ...performance.getEntriesByType('navigation'),
      ...performance.getEntriesByType('resource').filter((e) => e.startTime <= until),
    ];
    return {
      interactiveMs: performance.getEntriesByName('kazanami-interactive')[0].startTime,
      responses: entries.length,
      onTheWire: entries.reduce((n, e) => n + e.transferSize, 0),
      decoded: entries.reduce((n, e) => n + e.decodedBodySize, 0),
    };
  });
  await cdp.detach();
  await page.close();
  return result;
}

async function interactive(browser, server, throttle) {
  const times = [];
  for (let i = 0; i < 15; ++i) times.push((await load(browser, server, '', throttle)).interactiveMs);
  times.sort((a, b) => a - b);
  return { runs: times.length, median: +times[7].toFixed(1), max: +times.at(-1).toFixed(1) };
}

const server = await serve();
const browser = await launch();
try {
  const loadToInteractiveMs = {
    loopback: await interactive(browser, server, 1),
    cpuThrottled4x: await interactive(browser, server, 4),
  };
  const link = `#c=${encodeURIComponent('"昇龍拳 Shoryuken" (P1) #FF0000 "しょうりゅう ｹﾝ" 6 2 3+P')}&t=3`;
  const bytes = async (hash) => {
    const { interactiveMs, ...rest } = await load(browser, server, hash);
    return rest;
  };
  const firstLoadBytes = { page: await bytes(''), linkWithKanaAndKanji: await bytes(link) };

  const page = await browser.context.newPage();
  await page.goto(`${server.url}bench.html`);
  await page.waitForFunction(() => window.figures, null, { timeout: 120000 });
  const bench = await page.evaluate(() => window.figures);
  await page.close();

  const downloads = [];
  if (!process.argv.includes('--no-downloads')) {
    for (const heavy of HEAVY) downloads.push(await stallWhile(browser, server, heavy));
  }

  console.log(
    JSON.stringify(
      {
        loadToInteractiveMs,
        firstLoadBytes,
        ...bench,
        downloads,
      },
      null,
      2,
    ),
  );
} finally {
  await browser.close();
  await server.close();
}
