// The views for streams in Debian's chromium: the live input view driven by real key events and
// a stand-in for navigator.getGamepads at ticks the test sets through the page's own tick
// source (kazanamiTestTime), with &delay and &rate=60; the history's counts on the page and
// the overlay; the overlay's outline. kazanami-cli's frames (render --counts, --transparent
// --outline) are the reference, pixel for pixel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import omggif from 'omggif';
import { openSite, runCli } from './harness.mjs';

let site, server, browser;
const scratch = mkdtempSync(join(tmpdir(), 'kazanami-live-test-'));

before(async () => {
  site = await openSite();
  ({ server, browser } = site);
});
after(async () => {
  await site?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// kazanami-cli's frames of a command at the panel's own size: [{file, start, ticks}].
function cliFrames(command, ...options) {
  const dir = mkdtempSync(join(scratch, 'frames-'));
  const r = runCli('render', command, '--scale', '1', ...options, '-o', `${dir}/`);
  assert.equal(r.status, 0, r.stderr);
  return readFileSync(join(dir, 'timing.txt'), 'utf8').split('\n').filter((l) => l && !l.startsWith('#'))
    .map((l) => { const [file, start, ticks] = l.split(' '); return { file: join(dir, file), start: +start, ticks: +ticks }; });
}
const frameAt = (frames, tick) => frames.find((f) => f.start <= tick && tick < f.start + f.ticks).file;

// RGBA as [r, g, b, a] numbers: the panel's canvas, or a PNG decoded by the browser.
function canvasPixels(page) {
  return page.getByRole('img', { name: 'Panel' }).evaluate((canvas) => ({
    width: canvas.width, height: canvas.height, data: [...canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data],
  }));
}
function pngPixels(page, file) {
  const src = `data:image/png;base64,${readFileSync(file).toString('base64')}`;
  return page.evaluate(async (source) => {
    const image = new Image();
    image.src = source;
    await image.decode();
    const c = Object.assign(document.createElement('canvas'), { width: image.width, height: image.height });
    const context = c.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: [...context.getImageData(0, 0, c.width, c.height).data] };
  }, src);
}
// Pixel for pixel: every alpha, and the colour of every opaque pixel (a canvas keeps partly
// transparent colours premultiplied, so those may round).
function assertSamePicture(actual, expected, what) {
  assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], `${what}: size`);
  const bad = [];
  for (let i = 0; i < expected.data.length; i += 4) {
    const e = expected.data.slice(i, i + 4), a = actual.data.slice(i, i + 4);
    const same = a[3] === e[3] && (e[3] !== 255 || (a[0] === e[0] && a[1] === e[1] && a[2] === e[2]));
    if (!same) bad.push(`(${(i / 4) % expected.width},${Math.floor(i / 4 / expected.width)}) ${a} != ${e}`);
  }
  assert.deepEqual(bad.slice(0, 5), [], `${what}: ${bad.length} pixels differ`);
}

const setTime = (page, ms) => page.evaluate((t) => { window.kazanamiTestTime = t; }, ms);
// Two animation frames: the view has read its pads and shown the ticks due.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// A view with its clock held at time 0 until the test moves it, and pads the test makes.
async function openView(hash) {
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.kazanamiTestTime = 0;
    window.testPads = [];
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => window.testPads });
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(server.url + hash);
  await page.evaluate(() => new Promise((r) => {
    const wait = () => (performance.getEntriesByName('kazanami-first-panel').length ? r() : setTimeout(wait, 10));
    wait();
  }));
  return page;
}

describe('the live view', () => {
  // The inputs of the recorder's quarter circle and press one tick later, so that the view's
  // first tick is neutral as kazanami-cli's Let clause tick is: then tick k of the view is tick
  // k of the command that the recorder makes of them.
  const command = '(B1) 2 . 3 3 6+B .. b 5';
  const keyScript = [[2, '+KeyS'], [5, '+KeyD'], [7, '-KeyS +KeyU'], [11, '-KeyU'], [12, '-KeyD']];
  // The same on a pad: the d-pad (12 up, 13 down, 14 left, 15 right) and the left face button
  // (2), which presses panel button 1 by default.
  const padScript = [[2, [13]], [5, [13, 15]], [7, [15, 2]], [11, [15]], [12, []]];
  const cases = [
    { what: 'keys', hash: '', script: keyScript, delay: 0, tickMs: 16 },
    { what: 'keys with &delay=100', hash: '&delay=100', script: keyScript, delay: 100, tickMs: 16 },
    { what: 'a pad at &rate=60 with &delay=50', hash: '&rate=60&delay=50', script: padScript, delay: 50, tickMs: 1000 / 60 },
  ];
  for (const c of cases) {
    test(`${c.what}: each tick is kazanami-cli's with --counts, shown the delay after it`, async () => {
      const expected = cliFrames(command, '--counts');
      assert.equal(expected.length, 13, 'one frame a tick');
      const page = await openView(`#view=live&counts=1${c.hash}`);
      // In time order: each tick's input in its middle, each tick's picture read at its end and
      // the delay (and a moment before, when it is not there yet).
      const steps = [];
      for (const [tick, input] of c.script) steps.push({ at: c.tickMs * (tick - 0.5), input });
      for (let tick = 1; tick <= expected.length; ++tick) {
        steps.push({ at: c.tickMs * tick + c.delay - 0.5, before: tick });
        steps.push({ at: c.tickMs * tick + c.delay, read: tick });
      }
      steps.sort((a, b) => a.at - b.at || (a.input ? -1 : 1));
      let last = await canvasPixels(page);
      for (const step of steps) {
        await setTime(page, step.at);
        if (step.input !== undefined) {
          if (Array.isArray(step.input)) {
            await page.evaluate((pressed) => {
              const made = (list) => ({
                id: 'Test pad', mapping: 'standard', connected: true, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: list.includes(i), value: list.includes(i) ? 1 : 0 })),
              });
              window.testPads = [made(pressed)];
            }, step.input);
          } else {
            for (const e of step.input.split(' ')) {
              if (e[0] === '+') await page.keyboard.down(e.slice(1));
              else await page.keyboard.up(e.slice(1));
            }
          }
          await frames(page);
          continue;
        }
        await frames(page);
        const shown = await canvasPixels(page);
        if (step.before) {
          assertSamePicture(shown, last, `just before tick ${step.before} shows`);
          continue;
        }
        assertSamePicture(shown, await pngPixels(page, expected[step.read - 1].file), `tick ${step.read}`);
        last = shown;
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('&skin and &bg=transparent: the live panel is kazanami-cli\'s transparent one', async () => {
    const page = await openView('#view=live&skin=sf6&bg=transparent');
    await setTime(page, 16 * 3);
    await frames(page);
    assertSamePicture(await canvasPixels(page), await pngPixels(page, frameAt(cliFrames('(A1) 5', '--skin', 'sf6', '--transparent'), 1)), 'idle');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a mistake in the link is said in place of the panel', async () => {
    for (const [hash, said] of [
      ['#view=live&delay=x', 'This link\'s delay "delay=x" is not a whole number of milliseconds up to 10000.'],
      ['#view=live&outline=1&bg=00FF00', 'This link\'s outline=1 is for a transparent panel, and its bg= gives a colour.'],
      ['#view=live&rate=30', 'This link\'s rate "rate=30" is neither 62.5 (16 ms ticks) nor 60 (ticks of 1/60 s).'],
    ]) {
      const page = await openView(hash);
      assert.equal(await page.getByRole('status').textContent(), said);
      assert.equal(await page.getByRole('img', { name: 'Panel', includeHidden: true }).evaluate((c) => c.hidden), true);
      await page.close();
    }
  });
});

describe('counts and the outline', () => {
  const command = '"Counted" (A1 B4) 2 3 6+A [8] a 4+B .. b';
  const expected = cliFrames(command, '--counts');
  for (const [what, hash] of [['the page', ''], ['the overlay', '&view=panel']]) {
    test(`${what} with &counts=1 shows each row's ticks as kazanami-cli's --counts does`, async () => {
      for (const tick of [4, 9, 15]) {
        const page = await browser.context.newPage();
        await page.goto(`${server.url}#c=${encodeURIComponent(command)}&t=${tick}&counts=1${hash}`);
        const file = frameAt(expected, tick);
        await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
        assertSamePicture(await canvasPixels(page), await pngPixels(page, file), `tick ${tick}`);
        await page.close();
      }
    });
  }

  test('&rate=60 plays the overlay\'s ticks at 1/60 s, and Embed carries it with the counts', async () => {
    const played = '(A1) 6 . . 4 . .';
    const counted = cliFrames(played, '--counts');
    const page = await openView(`#c=${encodeURIComponent(played)}&view=panel&rate=60&counts=1`);
    // 49.5 ms is tick 3 at 16 ms ticks, still tick 2 at 1/60 s.
    for (const [at, tick] of [[1000 / 60 * 2, 2], [49.5, 2], [1000 / 60 * 3, 3], [1000 / 60 * 5, 5]]) {
      await setTime(page, at);
      await frames(page);
      assertSamePicture(await canvasPixels(page), await pngPixels(page, frameAt(counted, tick)), `${at} ms`);
    }
    await page.close();
    const home = await browser.context.newPage();
    await home.goto(`${server.url}#c=${encodeURIComponent(played)}&counts=1`);
    await home.getByRole('button', { name: 'Embed' }).and(home.locator(':enabled')).waitFor();
    await home.getByLabel('Ticks').selectOption('60');
    await home.getByRole('button', { name: 'Embed' }).click();
    assert.match(await home.getByLabel('Overlay link (for a browser source)').inputValue(), /&counts=1&rate=60$/);
    await home.close();
  });

  test('the page\'s GIF of a link with &counts=1 is kazanami-cli\'s with --counts', async () => {
    // What a GIF shows: each frame drawn over the ones before, a hash a frame, and its delay.
    const shows = (bytes) => {
      const reader = new omggif.GifReader(new Uint8Array(bytes));
      const pixels = new Uint8Array(reader.width * reader.height * 4);
      const out = [];
      for (let i = 0; i < reader.numFrames(); ++i) {
        reader.decodeAndBlitFrameRGBA(i, pixels);
        out.push(`${createHash('sha1').update(pixels).digest('hex')} ${reader.frameInfo(i).delay}`);
      }
      return out;
    };
    const page = await browser.context.newPage();
    await page.goto(`${server.url}#c=${encodeURIComponent(command)}&counts=1`);
    await page.getByRole('button', { name: 'Download GIF' }).and(page.locator(':enabled')).waitFor();
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Download GIF' }).click()]);
    const counted = join(scratch, 'counted.gif'), plain = join(scratch, 'plain.gif');
    assert.equal(runCli('render', command, '--counts', '-o', counted).status, 0);
    assert.equal(runCli('render', command, '-o', plain).status, 0);
    const shown = shows(readFileSync(await download.path()));
    assert.deepEqual(shown, shows(readFileSync(counted)));
    assert.notDeepEqual(shown, shows(readFileSync(plain)));
    await page.close();
  });

  test('the overlay with &outline=1 is kazanami-cli\'s --transparent --outline', async () => {
    const outlined = cliFrames(command, '--transparent', '--outline');
    const page = await browser.context.newPage();
    await page.goto(`${server.url}#c=${encodeURIComponent(command)}&t=5&view=panel&outline=1`);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
    assertSamePicture(await canvasPixels(page), await pngPixels(page, frameAt(outlined, 5)), 'outlined');
    await page.close();
  });
});
