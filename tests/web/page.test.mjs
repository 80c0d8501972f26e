// The web page in Debian's chromium, as a user meets it: typing and playing, links, skins
// dropped on it, downloads, hostile links and files. kazanami-cli (the native build) is the
// reference for listings, messages, pictures and GIF timing.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { request } from 'node:http';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { gunzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import omggif from 'omggif';
import { openSite, root, runCli as cli, siteDir, watchStalls } from './harness.mjs';

let site, server, browser;
const scratch = mkdtempSync(join(tmpdir(), 'kazanami-web-test-'));

before(async () => {
  site = await openSite();
  ({ server, browser } = site);
});
after(async () => {
  await site?.close();
  rmSync(scratch, { recursive: true, force: true });
});
// The message pane's text for a command, as kazanami-cli gives it (LF line breaks): the
// listing, or the text of its error ("1:COLUMN: error: TEXT", then the line and a caret).
function cliMessage(command) {
  const r = cli('check', command);
  if (r.status === 0) return r.stdout.replace(/\n$/, '');
  const error = /^1:(?:\d+:)? error: (.*)$/m.exec(r.stderr);
  assert.ok(error, r.stderr);
  return error[1];
}
// Reads `read` until it gives `expected`, then asserts it (a timeout asserts the last value
// read): the page answers Enter and clicks after its own awaits (glyphs fetched, the clipboard
// written), so what it shows is read once it shows it, never after a fixed time.
async function settles(read, expected, message) {
  let got;
  await until(async () => isDeepStrictEqual((got = await read()), expected));
  assert.deepEqual(got, expected, message);
}
// Reads `check` until it holds or 15 s went by; whether it held.
async function until(check) {
  const end = Date.now() + 15000;
  for (;;) {
    if (await check()) return true;
    if (Date.now() > end) return false;
    await new Promise((r) => {
      setTimeout(r, 20);
    });
  }
}
// The page's listing has the message pane's own ending (often a line break); the terminal's
// always ends in one, which cliMessage drops.
const listingText = async (page) =>
  (await page.getByRole('region', { name: 'Listing' }).evaluate((e) => e.textContent)).replace(/\n$/, '');

// kazanami-cli check's warnings of a command as the page shows them: "Column N: TEXT", then
// the line and the caret (the terminal's indent dropped).
function cliWarnings(command) {
  const lines = cli('check', command).stderr.split('\n');
  const out = [];
  lines.forEach((line, i) => {
    const m = /^1:(\d+): warning: (.*)$/.exec(line);
    if (!m) return;
    assert.ok(lines[i + 1].startsWith('  ') && lines[i + 2].startsWith('  '), `no caret: ${line}`);
    out.push({ note: `Column ${m[1]}: ${m[2]}`, place: `${lines[i + 1].slice(2)}\n${lines[i + 2].slice(2)}` });
  });
  return out;
}
// The parse error as kazanami-cli check gives it: "1:COLUMN: error: TEXT", the line, a caret.
function cliError(command) {
  const lines = cli('check', command).stderr.split('\n');
  const at = lines.findIndex((l) => /^1:\d+: error: /.test(l));
  assert.ok(at >= 0, lines.join('\n'));
  const [, column, text] = /^1:(\d+): error: (.*)$/.exec(lines[at]);
  return {
    note: `Column ${column}: ${text}`,
    place: `${lines[at + 1].slice(2)}\n${lines[at + 2].slice(2)}`,
    column: Number(column),
  };
}
// The page's warnings, and whether their region is hidden.
const pageWarnings = (page) =>
  page.getByRole('region', { name: 'Warnings', includeHidden: true }).evaluate((e) => ({
    hidden: e.hidden,
    warnings: [...e.querySelectorAll('li')].map((li) => ({
      note: li.querySelector('p').textContent,
      place: li.querySelector('pre').textContent,
    })),
  }));

const link = (command, tick) => `#c=${encodeURIComponent(command)}${tick === undefined ? '' : `&t=${tick}`}`;

async function openPage(hash = '', prepare = async () => {}) {
  const page = await browser.context.newPage();
  await prepare(page);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + hash);
  await page.getByRole('button', { name: 'Play' }).and(page.locator(':enabled')).waitFor();
  page.errors = errors;
  return page;
}

// The canvas's pixels as 0xRRGGBB numbers.
function canvasPixels(page) {
  return page.getByRole('img', { name: 'Panel' }).evaluate((canvas) => {
    const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return { width: canvas.width, height: canvas.height, pixels: out };
  });
}

// A PNG file's pixels, decoded by the browser.
function pngPixels(page, file) {
  const data = `data:image/png;base64,${readFileSync(file).toString('base64')}`;
  return page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const d = ctx.getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return { width: c.width, height: c.height, pixels: out };
  }, data);
}

// kazanami-cli's frames of a command at the panel's own size: [{file, start, ticks}].
function cliFrames(command, ...options) {
  const dir = mkdtempSync(join(scratch, 'frames-'));
  const r = cli('render', command, '--scale', '1', ...options, '-o', `${dir}/`);
  assert.equal(r.status, 0, r.stderr);
  return readFileSync(join(dir, 'timing.txt'), 'utf8')
    .split('\n')
    .filter((l) => l && !l.startsWith('#'))
    .map((l) => {
      const [file, start, ticks] = l.split(' ');
      return { file: join(dir, file), start: +start, ticks: +ticks };
    });
}

// Pixel for pixel, the text strips' glyphs included.
function assertSamePicture(actual, expected, what) {
  assert.equal(actual.width, expected.width, `${what}: width`);
  assert.equal(actual.height, expected.height, `${what}: height`);
  const bad = [];
  for (let i = 0; i < expected.pixels.length; ++i) {
    const a = actual.pixels[i],
      e = expected.pixels[i];
    if (a !== e)
      bad.push(`(${i % expected.width},${Math.floor(i / expected.width)}) ${a.toString(16)} != ${e.toString(16)}`);
  }
  assert.deepEqual(bad.slice(0, 5), [], `${what}: ${bad.length} pixels differ`);
}

// The document titles from now on, with the time each appeared.
function watchTitles(page) {
  return page.evaluate(() => {
    window.titles = [];
    new MutationObserver(() => window.titles.push({ at: performance.now(), title: document.title })).observe(
      document.querySelector('title'),
      { childList: true, subtree: true, characterData: true },
    );
  });
}

describe('first load', () => {
  const BUDGET = 300000;
  // What the page fetched until its first panel was shown (a link's glyphs with it): each
  // response's path, its bytes on the wire (headers too) and decoded, and its encoding.
  async function firstLoad(hash) {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const encodings = new Map();
    page.on('response', (r) => encodings.set(new URL(r.url()).pathname, r.headers()['content-encoding'] ?? 'identity'));
    await page.goto(server.url + hash);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
    const loads = await page.evaluate(() => {
      const until = performance.getEntriesByName('kazanami-first-panel')[0].startTime;
      const entries = [
        ...performance.getEntriesByType('navigation'),
        ...performance.getEntriesByType('resource').filter((e) => e.startTime <= until),
      ];
      return entries.map((e) => ({
        path: new URL(e.name).pathname,
        transfer: e.transferSize,
        decoded: e.decodedBodySize,
      }));
    });
    await cdp.detach();
    return { page, loads: loads.map((l) => ({ ...l, encoding: encodings.get(l.path) })) };
  }
  const blockPath = (block) => `/glyphs/${block.toString(16).padStart(2, '0')}.bin`;

  const cases = [
    { what: 'the page' },
    // The first panel's title and caption need their glyphs before it is shown.
    {
      what: 'a link with a kanji title and a kana caption',
      command: '"昇龍拳 Shoryuken" (P1) #FF0000 "しょうりゅう ｹﾝ" 6 2 3+P',
      tick: 3,
    },
  ];
  for (const c of cases) {
    test(`${c.what}: at most 300 kB over the wire, compressed, without a font file`, async (t) => {
      const { page, loads } = await firstLoad(c.command ? link(c.command, c.tick) : '');
      const total = loads.reduce((n, l) => n + l.transfer, 0);
      t.diagnostic(
        `${loads.length} responses, ${total} bytes on the wire, ${loads.reduce((n, l) => n + l.decoded, 0)} decoded`,
      );
      assert.ok(total <= BUDGET, JSON.stringify(loads));
      for (const l of loads) {
        if (l.decoded > 1000) assert.equal(l.encoding, 'gzip', l.path);
        assert.doesNotMatch(l.path, /\.(ttf|otf|woff2?)$/);
      }
      // Only the blocks of the link's text (and the space's): glyphs are loaded as needed.
      const blocks = c.command
        ? [...new Set([0, ...[...c.command].map((ch) => ch.charCodeAt(0) >> 8)])].sort((a, b) => a - b)
        : [];
      assert.deepEqual(
        loads
          .filter((l) => l.path.startsWith('/glyphs/'))
          .map((l) => l.path)
          .sort(),
        blocks.map(blockPath).sort(),
      );
      if (c.command) {
        const frame = cliFrames(c.command).find((f) => f.start <= c.tick && c.tick < f.start + f.ticks);
        assertSamePicture(await canvasPixels(page), await pngPixels(page, frame.file), 'the first panel');
      }
      await page.close();
    });
  }
});

// A page at a screen's size; a phone's with touch and the mobile viewport, through the
// browser's own emulation.
async function openScreen(screen, hash = '') {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: screen.width,
    height: screen.height,
    deviceScaleFactor: screen.touch ? 3 : 1,
    mobile: !!screen.touch,
  });
  if (screen.touch) await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(server.url + hash);
  await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
  page.cdp = cdp;
  return page;
}
const screens = [
  { name: 'desktop', width: 1280, height: 900, scale: 2 },
  { name: 'phone', width: 390, height: 844, touch: true, scale: 1 },
  { name: 'small phone', width: 320, height: 640, touch: true, scale: 1 },
];

describe('layout', () => {
  for (const screen of screens) {
    test(`${screen.name} ${screen.width}x${screen.height}: the panel at ${screen.scale}x its pixels, no sideways scrolling, targets of 44x44 px`, async () => {
      const page = await openScreen(screen);
      const seen = await page.evaluate(() => {
        const panel = document.getElementById('panel');
        const box = panel.getBoundingClientRect();
        const controls = [...document.querySelectorAll('button, select, textarea, .button, a.example')]
          .filter((e) => e.getClientRects().length > 0)
          .map((e) => {
            const r = e.getBoundingClientRect();
            return { what: e.id || e.textContent.trim().slice(0, 30), width: r.width, height: r.height };
          });
        return {
          panel: {
            width: box.width,
            height: box.height,
            pixels: [panel.width, panel.height],
            rendering: getComputedStyle(panel).imageRendering,
          },
          coarse: matchMedia('(pointer: coarse)').matches,
          scrollWidth: document.documentElement.scrollWidth,
          viewport: innerWidth,
          widest: Math.max(...[...document.body.querySelectorAll('*')].map((e) => e.getBoundingClientRect().right)),
          controls,
        };
      });
      assert.deepEqual(seen.panel, {
        width: 306 * screen.scale,
        height: 92 * screen.scale,
        pixels: [306, 92],
        rendering: 'pixelated',
      });
      assert.equal(seen.coarse, !!screen.touch);
      assert.equal(seen.viewport, screen.width);
      assert.ok(seen.scrollWidth <= screen.width, `scrolls sideways: ${seen.scrollWidth}`);
      assert.ok(seen.widest <= screen.width, `something reaches ${seen.widest}`);
      assert.ok(seen.controls.length >= 8, JSON.stringify(seen.controls));
      const small = seen.controls.filter((c) => c.width < 44 || c.height < 44);
      assert.deepEqual(small, []);
      await page.close();
    });
  }

  test('on a touch screen every control is at least 44x44 px, the skin-file chooser and the sections opened included', async () => {
    const page = await openScreen(screens[1]);
    // Everything there is to touch: the sections open, the Embed box shown.
    await page.getByRole('button', { name: 'Embed' }).click();
    for (const summary of await page.locator('summary').all()) await summary.click();
    const seen = await page.evaluate(() =>
      [...document.querySelectorAll('button, select, textarea, input, summary, .button, a.example')]
        .filter((e) => e.getClientRects().length > 0)
        // A check box is touched through its label; any other control through its own box.
        .map((e) => (e.matches('input[type="checkbox"]') ? e.closest('label') : e))
        .map((e) => {
          const r = e.getBoundingClientRect();
          return { what: e.id || e.outerHTML.slice(0, 50), width: r.width, height: r.height };
        }),
    );
    assert.ok(
      seen.some((c) => c.what === 'skinfile'),
      'the skin-file chooser',
    );
    assert.ok(seen.length >= 40, String(seen.length));
    assert.deepEqual(
      seen.filter((c) => c.width < 44 || c.height < 44),
      [],
    );
    await page.close();
  });

  test('every collapsible section shows its disclosure mark, closed and open', async () => {
    const page = await openPage();
    const sections = page.locator('details');
    assert.ok((await sections.count()) >= 1);
    const marks = () =>
      sections.evaluateAll((all) =>
        all.map((d) => {
          const summary = d.querySelector('summary');
          const style = getComputedStyle(summary);
          return {
            section: summary.textContent,
            display: style.display,
            mark: style.listStyleType,
            content: getComputedStyle(summary, '::marker').content,
          };
        }),
      );
    for (const m of await marks())
      assert.deepEqual(
        { display: m.display, mark: m.mark },
        { display: 'list-item', mark: 'disclosure-closed' },
        m.section,
      );
    for (const summary of await page.locator('summary').all()) await summary.click();
    for (const m of await marks()) {
      assert.deepEqual(
        { display: m.display, mark: m.mark },
        { display: 'list-item', mark: 'disclosure-open' },
        m.section,
      );
      assert.notEqual(m.content, 'none', m.section);
    }
    await page.close();
  });

  test('on a phone, a tap on Play plays the command, and Enter of its keyboard does too', async () => {
    const page = await openScreen(screens[1]);
    const box = page.getByRole('textbox', { name: 'Command' });
    await box.fill('"Tap" 2 3 6');
    const r = await page.getByRole('button', { name: 'Play' }).boundingBox();
    const at = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.getByRole('region', { name: 'Listing' }).filter({ hasText: 'Tap' }).waitFor();
    await settles(() => listingText(page), cliMessage('"Tap" 2 3 6'));
    await page.getByRole('button', { name: 'Play' }).waitFor();
    await box.fill('"Go" 6');
    await box.press('Enter');
    await settles(() => listingText(page), cliMessage('"Go" 6'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the dark scheme follows the system', async () => {
    const colours = async (scheme) => {
      const page = await browser.context.newPage();
      await page.emulateMedia({ colorScheme: scheme });
      await page.goto(server.url);
      const seen = await page.evaluate(() => {
        const luminance = (css) => {
          const [r, g, b] = css.match(/\d+/g).map(Number);
          return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
        };
        const body = getComputedStyle(document.body);
        return {
          background: luminance(body.backgroundColor),
          text: luminance(body.color),
          box: luminance(getComputedStyle(document.getElementById('command').parentElement).backgroundColor),
        };
      });
      await page.close();
      return seen;
    };
    const light = await colours('light'),
      dark = await colours('dark');
    assert.ok(light.background > 0.9 && light.text < 0.2 && light.box > 0.9, JSON.stringify(light));
    assert.ok(dark.background < 0.15 && dark.text > 0.85 && dark.box < 0.15, JSON.stringify(dark));
  });
});

describe("the page's server (tools/web.sh)", () => {
  // One request as any HTTP client makes it: {status, headers, body}.
  function get(path, headers = {}) {
    const { hostname, port } = new URL(server.url);
    return new Promise((done, fail) => {
      request({ hostname, port, path, headers }, (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () =>
          done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }),
        );
      })
        .on('error', fail)
        .end();
    });
  }

  test("sends the build's gzip copies to clients that take them, the files as they are to others", async () => {
    const files = [
      { path: '/', file: 'index.html', type: 'text/html; charset=utf-8' },
      { path: '/kazanami.wasm', file: 'kazanami.wasm', type: 'application/wasm' },
      { path: '/glyphs/30.bin', file: 'glyphs/30.bin', type: 'application/octet-stream' },
    ];
    for (const f of files) {
      const bytes = readFileSync(join(siteDir, f.file));
      const packed = await get(f.path, { 'accept-encoding': 'gzip, deflate, br' });
      assert.equal(packed.status, 200, f.path);
      assert.equal(packed.headers['content-encoding'], 'gzip', f.path);
      assert.equal(packed.headers['content-type'], f.type, f.path);
      assert.equal(packed.headers.vary, 'Accept-Encoding', f.path);
      assert.ok(packed.body.length < bytes.length, f.path);
      assert.deepEqual(gunzipSync(packed.body), bytes, f.path);
      for (const accept of [undefined, 'identity', 'gzip;q=0, deflate']) {
        const plain = await get(f.path, accept ? { 'accept-encoding': accept } : {});
        assert.equal(plain.headers['content-encoding'], undefined, `${f.path} ${accept}`);
        assert.deepEqual(plain.body, bytes, `${f.path} ${accept}`);
      }
      // Unchanged since: no body again.
      const again = await get(f.path, { 'accept-encoding': 'gzip', 'if-none-match': packed.headers.etag });
      assert.equal(again.status, 304, f.path);
      assert.equal(again.body.length, 0);
    }
  });

  test("lets other sites frame the overlay view's page alone", async () => {
    for (const path of ['/', '/index.html', '/bench.html']) {
      const r = await get(path);
      assert.equal(r.headers['content-security-policy'], "frame-ancestors 'self'", path);
      assert.equal(r.headers['x-frame-options'], 'SAMEORIGIN', path);
    }
    const overlay = await get('/panel.html');
    assert.equal(overlay.status, 200);
    assert.equal(overlay.headers['content-security-policy'], undefined);
    assert.equal(overlay.headers['x-frame-options'], undefined);
    // In a page of another origin: the page is refused, the overlay shown.
    const host = await browser.context.newPage();
    const hash = link('"Framed" 6');
    await host.setContent(
      `<!doctype html><title>Host</title><iframe id="page" onload="window.pageLoaded = true" src="${server.url}${hash}"></iframe>` +
        `<iframe id="overlay" src="${server.url}panel.html${hash}"></iframe>`,
    );
    const overlayFrame = host.frameLocator('#overlay');
    await overlayFrame.getByRole('img', { name: 'Panel' }).waitFor();
    await overlayFrame.locator('html').evaluate(
      () =>
        new Promise((r) => {
          const wait = () => (performance.getEntriesByName('kazanami-first-panel').length ? r() : setTimeout(wait, 20));
          wait();
        }),
    );
    await host.waitForFunction(() => window.pageLoaded);
    const framed = await (await host.locator('#page').elementHandle()).contentFrame();
    assert.ok(!framed.url().startsWith(server.url), framed.url());
    await host.close();
  });

  test('answers 404 for anything that is not a file of the folder', async () => {
    for (const path of [
      '/../CMakeLists.txt',
      '/%2e%2e/%2e%2e/README.md',
      '/glyphs/',
      '/nothing.js',
      '/glyphs/%00.bin',
    ]) {
      const r = await get(path, { 'accept-encoding': 'gzip' });
      assert.equal(r.status, 404, path);
    }
  });
});

describe('typed and played', () => {
  // The worked timings: the playback stops on tick `ticks`.
  const cases = [
    { command: '2 3 6+A', ticks: 4 },
    { command: '[10]', ticks: 12 },
    { command: '..', ticks: 4 },
    { command: '"T" (A1 B2) 236A', ticks: 6 },
    { command: '#FF0000 "Hi" 6A _ 2', ticks: 3 },
    { command: '"Fireball" (A1) 2 3 6+A [30] _ 5a [20]', ticks: 59 },
  ];
  for (const c of cases) {
    test(c.command, async () => {
      const page = await openPage();
      const box = page.getByRole('textbox', { name: 'Command' });
      await box.fill(c.command);
      await watchTitles(page);
      await box.press('Enter');
      await page.waitForFunction(() => window.titles.some((t) => t.title === 'Kazanami'), null, { timeout: 10000 });
      const titles = await page.evaluate(() => window.titles);
      assert.deepEqual(
        titles.map((t) => t.title),
        ['Kazanami ->-', 'Kazanami'],
      );
      const measured = (titles[1].at - titles[0].at) / 16;
      assert.ok(
        measured >= c.ticks - 0.5 && measured <= c.ticks + 4,
        `stopped after ${measured} ticks, not ${c.ticks}`,
      );
      await settles(() => listingText(page), cliMessage(c.command));
      await page.getByRole('button', { name: 'Play' }).waitFor();
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('the button reads Stop while playing and stops; Shift+Enter and Ctrl+Enter break the line', async () => {
    const page = await openPage();
    const box = page.getByRole('textbox', { name: 'Command' });
    await box.fill('[1000]');
    await box.press('Shift+Enter');
    await box.press('Control+Enter');
    await box.pressSequentially('6');
    assert.equal(await box.inputValue(), '[1000]\n\n6');
    await page.getByRole('button', { name: 'Play' }).click();
    await page.getByRole('button', { name: 'Stop' }).click();
    await page.getByRole('button', { name: 'Play' }).waitFor();
    assert.equal(await page.title(), 'Kazanami');
    await settles(() => listingText(page), cliMessage('[1000]'));
    await page.close();
  });

  test("an error shows the program's message and changes nothing else", async () => {
    const page = await openPage();
    const before = await canvasPixels(page);
    await page.getByRole('textbox', { name: 'Command' }).fill('(A1 2');
    await page.keyboard.press('Enter');
    await settles(() => listingText(page), cliMessage('(A1 2'));
    assert.equal(await page.title(), 'Kazanami');
    assert.deepEqual(await canvasPixels(page), before);
    await page.close();
  });

  test('a Japanese caption is drawn in the panel font on its colour', async () => {
    const page = await openPage(link('#FF0000 "波動拳" 6', 1));
    const { width, pixels } = await canvasPixels(page);
    const strip = pixels.filter((_, i) => i % width < 192 && Math.floor(i / width) < 10);
    const black = strip.filter((p) => p === 0).length;
    assert.ok(black > 20, `only ${black} glyph pixels`);
    assert.equal(strip.filter((p) => p !== 0 && p !== 0xff0000).length, 0, 'only red and black');
    await settles(() => listingText(page), cliMessage('#FF0000 "波動拳" 6'));
    await page.close();
  });
});

describe('help', () => {
  const repo = (path) => fileURLToPath(new URL(`../../${path}`, import.meta.url));
  const exampleLines = readFileSync(repo('examples/combos.txt'), 'utf8')
    .split('\n')
    .filter((l) => l.trim() && !l.startsWith('#'));

  test("every command of the examples file is an example to play; one played is kazanami-cli's", async () => {
    const page = await openPage();
    const examples = page.getByRole('button').and(page.locator('.example'));
    assert.deepEqual(await examples.evaluateAll((all) => all.map((e) => e.dataset.command)), exampleLines);
    for (const line of [exampleLines[0], exampleLines.at(-1)]) {
      const title = /^"([^"]*)"/.exec(line)[1];
      await watchTitles(page);
      await page.getByRole('button', { name: title }).click();
      assert.equal(await page.getByRole('textbox', { name: 'Command' }).inputValue(), line);
      await settles(() => listingText(page), cliMessage(line));
      await page.waitForFunction(() => window.titles.some((t) => t.title === 'Kazanami'), null, { timeout: 10000 });
      // Played on a fresh panel: its last picture is kazanami-cli's.
      assertSamePicture(await canvasPixels(page), await pngPixels(page, cliFrames(line).at(-1).file), line);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("the language reference beside the box is the README's table", async () => {
    const readme = readFileSync(repo('README.md'), 'utf8');
    // The section's own table: up to the next heading.
    const start = readme.indexOf('## The command language');
    const next = readme.indexOf('\n## ', start + 1);
    const section = readme.slice(start, next < 0 ? undefined : next);
    const rows = section
      .split('\n')
      .filter((l) => l.startsWith('|') && !/^\|[-| ]+\|$/.test(l))
      .map((l) =>
        l
          .slice(1, -1)
          .split('|')
          .map((c) => c.trim().replace(/`/g, '')),
      );
    const page = await openPage();
    const table = page.getByRole('table');
    const shown = await table.evaluate((t) => [...t.rows].map((r) => [...r.cells].map((c) => c.textContent.trim())));
    assert.deepEqual(shown, rows);
    await page.close();
    // Beside the box on a wide screen, under it on a phone.
    for (const screen of [screens[0], screens[2]]) {
      const p = await openScreen(screen);
      const box = await p.getByRole('textbox', { name: 'Command' }).boundingBox();
      const reference = await p.getByRole('table').boundingBox();
      assert.ok(
        screen.touch ? reference.y > box.y + box.height : reference.x > box.x + box.width,
        `${screen.name}: ${JSON.stringify({ box, reference })}`,
      );
      await p.close();
    }
  });

  const errors = [
    { command: '(A1 2', marked: '2' },
    { command: '"Fireball" (A1) 2 3 6+A [30', marked: '[' },
    { command: '"波動拳" #GG "x', marked: '"' },
    // Only the first line is played, so only it is looked at.
    { command: '6 2 3\n(A1 2', marked: null },
  ];
  for (const c of errors) {
    test(`a parse error shows its column and caret, and its place in the box: ${c.command.split('\n')[0]}`, async () => {
      const page = await openPage();
      const box = page.getByRole('textbox', { name: 'Command' });
      await box.fill(c.command);
      await box.press('Enter');
      if (!c.marked) {
        await settles(() => listingText(page), cliMessage(c.command.split('\n')[0]));
        assert.equal(await page.getByRole('region', { name: 'Error', includeHidden: true }).isHidden(), true);
        assert.equal(await page.locator('.command-marks mark').count(), 0);
        await page.close();
        return;
      }
      const expected = cliError(c.command);
      const error = page.getByRole('region', { name: 'Error' });
      assert.deepEqual(
        await error.evaluate((e) => ({
          note: e.querySelector('p').textContent,
          place: e.querySelector('pre').textContent,
        })),
        { note: expected.note, place: expected.place },
      );
      await settles(() => listingText(page), cliMessage(c.command));
      // The mark is on the character of that column, inside the box, and the box says that it
      // is wrong.
      const mark = page.locator('.command-marks mark');
      assert.equal(await mark.textContent(), c.marked);
      assert.equal(await page.locator('.command-marks').textContent(), c.command);
      assert.equal(await mark.evaluate((e) => [...e.previousSibling.textContent].length + 1), expected.column);
      const [m, b] = [await mark.boundingBox(), await box.boundingBox()];
      assert.ok(
        m.x >= b.x && m.x + m.width <= b.x + b.width && m.y >= b.y && m.y + m.height <= b.y + b.height,
        JSON.stringify({ m, b }),
      );
      assert.equal(await box.getAttribute('aria-invalid'), 'true');
      // Typing takes the mark away; a command that parses, the error too.
      await box.press('End');
      await box.pressSequentially(' ');
      assert.equal(await mark.count(), 0);
      assert.equal(await box.getAttribute('aria-invalid'), null);
      await box.fill('6');
      await box.press('Enter');
      await page.getByRole('region', { name: 'Error', includeHidden: true }).waitFor({ state: 'hidden' });
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('warnings', () => {
  // Each command's warnings as kazanami-cli check gives them, `count` of them.
  const cases = [
    { command: '236p', count: 2 },
    { command: '5L > 5M', count: 4 },
    { command: '[4]6+P', count: 2 },
    { command: '#GG0000 "x"', count: 4 },
    { command: '"波動拳" 6\t> 0', count: 2 },
    // An emoji is one '?' in the line and one column, a combining mark another.
    { command: '\u{1F600}\t> 6\u0301>', count: 2 },
    { command: '"Fireball" (A1) 2 3 6+A', count: 0 },
    { command: '(A1 2', count: 0 },
  ];
  for (const c of cases) {
    test(`under the listing, as kazanami-cli check gives them: ${c.command}`, async () => {
      const expected = cliWarnings(c.command);
      assert.equal(expected.length, c.count, JSON.stringify(expected));
      const page = await openPage();
      await page.getByRole('textbox', { name: 'Command' }).fill(c.command);
      await page.keyboard.press('Enter');
      await settles(() => pageWarnings(page), { hidden: c.count === 0, warnings: expected });
      await settles(() => listingText(page), cliMessage(c.command));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('of what is played: the first line, as far as the command box holds it', async () => {
    const page = await openPage();
    const box = page.getByRole('textbox', { name: 'Command' });
    // A title of 1020 or 1021 letters: the '0' after it is the box's last byte, or cut.
    const title = (letters) => `"${'x'.repeat(letters)}"`;
    const shown = [
      { typed: '236p\n5L > 5M 0', played: '236p' },
      { typed: `${title(1020)}0`, played: `${title(1020)}0` },
      { typed: `${title(1021)}0`, played: title(1021) },
    ];
    for (const s of shown) {
      await box.fill(s.typed);
      await page.keyboard.press('Enter');
      const expected = cliWarnings(s.played);
      await settles(
        () => pageWarnings(page),
        { hidden: expected.length === 0, warnings: expected },
        s.typed.slice(0, 20),
      );
      await page.getByRole('button', { name: 'Play' }).waitFor();
    }
    await page.close();
  });

  test("they stay with their listing: kept by Stop, gone with a skin's message, given by a link", async () => {
    const page = await openPage();
    await page.getByRole('textbox', { name: 'Command' }).fill('[1000] 5L > 5M');
    await page.keyboard.press('Enter');
    const expected = { hidden: false, warnings: cliWarnings('[1000] 5L > 5M') };
    await settles(() => pageWarnings(page), expected);
    await page.getByRole('button', { name: 'Stop' }).click();
    await settles(() => pageWarnings(page), expected);
    await page.getByLabel('Skin', { exact: true }).selectOption('arcade');
    await settles(() => listingText(page), 'arcade.dll をロードしました。');
    await settles(() => pageWarnings(page), { hidden: true, warnings: [] });
    await page.close();
    const linked = await openPage(link('5L > 5M', 1));
    await settles(() => pageWarnings(linked), { hidden: false, warnings: cliWarnings('5L > 5M') });
    await linked.close();
  });
});

describe('links', () => {
  test('a shared link plays the same command', async () => {
    const command = '"Shoryu" (A1) #00C000 "昇龍拳" 6 2 3+A [20]';
    const page = await openPage();
    await page.getByRole('textbox', { name: 'Command' }).fill(`${command}\nsecond line`);
    await page.getByRole('button', { name: 'Share' }).click();
    await page.getByRole('status').filter({ hasText: 'Link copied' }).waitFor();
    const shared = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(shared.startsWith(`${server.url}#c=`), shared);
    const opened = await browser.context.newPage();
    await opened.goto(shared);
    await opened.getByRole('region', { name: 'Listing' }).filter({ hasText: 'Shoryu' }).waitFor();
    assert.equal(await opened.getByRole('textbox', { name: 'Command' }).inputValue(), command);
    await settles(() => listingText(opened), cliMessage(command));
    await page.close();
    await opened.close();
  });

  // Each picture a playback shows, at every tick where kazanami-cli starts a frame and one
  // tick into it, against that frame.
  const commands = [
    '(A1 B2 C3) 2 3 6+A 6B 5abC [4] 4 1 2 3 6 9 8 7',
    '"Fireball" (A1) #FF8000 "Hadoken!" 2 3 6+A [30] _ 5a [20]',
    '#102030 "x" 6 #FFFFFF "y" 4 _ 2',
    '"昇龍拳" (P1) #00C000 "ためて ﾀﾒﾃ" 6 2 3+P [3] #FF0000 "Shoryu! 1" 6 _ 2',
  ];
  for (const command of commands) {
    test(`&t=N shows kazanami-cli's frame: ${command}`, async () => {
      const frames = cliFrames(command);
      const ticks = new Set();
      for (const f of frames) {
        ticks.add(f.start);
        if (f.ticks > 1) ticks.add(f.start + 1);
      }
      for (const tick of ticks) {
        const frame = frames.find((f) => f.start <= tick && tick < f.start + f.ticks);
        const page = await openPage(link(command, tick));
        const total = frames.at(-1).start + frames.at(-1).ticks - 1;
        assert.equal(await page.title(), tick >= total ? 'Kazanami' : 'Kazanami ->-');
        assertSamePicture(await canvasPixels(page), await pngPixels(page, frame.file), `tick ${tick}`);
        await page.close();
      }
    });
  }

  // A link opened in a tab that played before (its hash changed): the panel, the strips and
  // the texts are those of the link opened in a new tab, whatever the tab showed.
  const after = [
    { before: '(A1 B2) 6+A 2B 4a 8b 6 2 4 8', then: '"Go" #00C000 "x" 3 6', tick: 2 },
    { before: '"Long" (A1) 6+A [1000] 4', beforeTick: 5, then: '5L > 5M 2', tick: 1 },
    { before: '(A1 B2 C3) 6+A 4b [1000] 6', running: true, then: '2 3 6 8 2' },
    { before: '"T" (A1) 2 3 6+A [10] 4 4', then: '#FF0000 6 4', tick: 9999 },
  ];
  for (const c of after) {
    test(`a link after ${c.running ? 'a running playback' : c.beforeTick ? 'a held link' : 'a playback'} is a fresh load's: ${c.then}`, async () => {
      const page = await openPage(c.beforeTick === undefined ? '' : link(c.before, c.beforeTick));
      if (c.beforeTick === undefined) {
        await page.getByRole('textbox', { name: 'Command' }).fill(c.before);
        const idle = await canvasPixels(page);
        await page.keyboard.press('Enter');
        if (c.running) {
          // Into the wait, once the panel shows what came before it.
          await page.getByRole('button', { name: 'Stop' }).waitFor();
          assert.ok(
            await until(async () => !isDeepStrictEqual(await canvasPixels(page), idle)),
            'the panel never changed',
          );
        } else {
          await page.getByRole('button', { name: 'Play' }).waitFor();
        }
      }
      await page.evaluate(
        (hash) => {
          location.hash = hash;
        },
        link(c.then, c.tick),
      );
      const fresh = await openPage(link(c.then, c.tick));
      for (const p of [page, fresh]) {
        await p
          .getByRole('region', { name: 'Listing' })
          .filter({ hasText: cliMessage(c.then).split('\n')[0] })
          .waitFor();
        if (c.tick === undefined) await p.waitForFunction(() => document.title === 'Kazanami');
      }
      const seen = async (p) => ({
        picture: await canvasPixels(p),
        title: await p.title(),
        listing: await listingText(p),
        warnings: await pageWarnings(p),
        command: await p.getByRole('textbox', { name: 'Command' }).inputValue(),
      });
      const [got, expected] = [await seen(page), await seen(fresh)];
      assert.deepEqual(got, expected);
      assert.deepEqual([...page.errors, ...fresh.errors], []);
      await page.close();
      await fresh.close();
    });
  }

  test('a held link plays on from its tick', async () => {
    const page = await openPage(link('[20] 6', 10));
    await watchTitles(page);
    await page.getByRole('button', { name: 'Play' }).click();
    await page.waitForFunction(() => window.titles.some((t) => t.title === 'Kazanami'));
    const t0 = await page.evaluate(() => window.titles.at(-1).at);
    assert.ok(t0 > 0);
    await settles(() => listingText(page), cliMessage('[20] 6'));
    await page.close();
  });
});

describe('notation', () => {
  // kazanami-cli translate's command and notes, the notes as the page shows them.
  function cliTranslation(gameName, notation) {
    const r = cli('translate', '--game', gameName, notation);
    const lines = r.stderr.split('\n');
    const notes = [];
    lines.forEach((line, i) => {
      const m = /^1:(\d+): (note|error|warning): (.*)$/.exec(line);
      if (!m) return;
      notes.push({
        note: `Column ${m[1]}: ${m[2] === 'note' ? '' : `${m[2]}: `}${m[3]}`,
        place: `${lines[i + 1].slice(2)}\n${lines[i + 2].slice(2)}`,
      });
    });
    return { status: r.status, command: r.stdout.replace(/\n$/, ''), notes };
  }
  const pageNotes = (page) =>
    page.getByRole('region', { name: 'Notation notes', includeHidden: true }).evaluate((e) => ({
      hidden: e.hidden,
      notes: [...e.querySelectorAll('li')].map((li) => ({
        note: li.querySelector('p').textContent,
        place: li.querySelector('pre').textContent,
      })),
    }));
  const translated = (page) =>
    page.getByRole('region', { name: 'Translation', includeHidden: true }).evaluate((e) => ({
      hidden: e.hidden,
      command: e.querySelector('pre').textContent,
    }));
  const notationLink = (notation, gameName, tick) =>
    `#n=${encodeURIComponent(notation)}&game=${encodeURIComponent(gameName)}${tick === undefined ? '' : `&t=${tick}`}`;

  test("a game's line is translated under the box, with its notes, and played", async () => {
    const page = await openPage();
    const choice = page.getByRole('combobox', { name: 'Notation' });
    assert.deepEqual(await choice.evaluate((s) => [...s.options].map((o) => o.value)), [
      '',
      'sf6',
      'sf6-modern',
      'tekken',
      'tekken8',
      'anime',
      'ggst',
      'granblue',
      'blazblue',
      'snk',
      'kof2002',
      'kofxv',
      'numbered',
    ]);
    assert.deepEqual(await translated(page), { hidden: true, command: '' });
    // sf6's windows take no delay after a link: translate warns, and so does the page.
    for (const [gameName, notation] of [
      ['sf6', '5LP > 2MP xx 236P'],
      ['sf6', '5LP, dl.5LP'],
      ['tekken', 'df+1, 2 ws4'],
      ['anime', 'j.H, 2K > 5S'],
    ]) {
      await choice.selectOption(gameName);
      const box = page.getByRole('textbox', { name: 'Command' });
      await box.fill(notation);
      const expected = cliTranslation(gameName, notation);
      assert.equal(expected.status, 0);
      assert.deepEqual(await translated(page), { hidden: false, command: expected.command });
      assert.deepEqual(await pageNotes(page), { hidden: false, notes: expected.notes });
      await box.press('Enter');
      await page.getByRole('button', { name: 'Play' }).waitFor();
      await settles(() => listingText(page), cliMessage(expected.command));
    }
    // The translation becomes the command, in Kazanami's own language.
    await page.getByRole('button', { name: 'Use as command' }).click();
    assert.equal(
      await page.getByRole('textbox', { name: 'Command' }).inputValue(),
      cliTranslation('anime', 'j.H, 2K > 5S').command,
    );
    assert.equal(await choice.inputValue(), '');
    assert.deepEqual(await translated(page), { hidden: true, command: '' });
    assert.deepEqual(await pageNotes(page), { hidden: true, notes: [] });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a line that cannot be read shows its error and plays nothing', async () => {
    const page = await openPage();
    await page.getByRole('combobox', { name: 'Notation' }).selectOption('tekken');
    const box = page.getByRole('textbox', { name: 'Command' });
    await box.fill('hello');
    const expected = cliTranslation('tekken', 'hello');
    assert.equal(expected.status, 1);
    assert.deepEqual(await pageNotes(page), { hidden: false, notes: expected.notes });
    assert.equal((await translated(page)).hidden, true);
    // The game's skin came with the choice; the line plays nothing after it.
    await settles(() => listingText(page), 'tekken.dll をロードしました。');
    await box.press('Enter');
    await page.getByRole('status').filter({ hasText: 'The notation cannot be read' }).waitFor();
    assert.match(
      await page.getByRole('status').textContent(),
      /^The notation cannot be read \(column 1\): nothing here reads/,
    );
    await settles(() => listingText(page), 'tekken.dll をロードしました。');
    assert.equal(await page.title(), 'Kazanami');
    await page.close();
  });

  test('each combo of the notation examples is a link that plays it with its game', async () => {
    const games = ['sf6', 'sf6-modern', 'tekken', 'anime', 'snk'];
    const lines = games.flatMap((g) =>
      readFileSync(fileURLToPath(new URL(`../../examples/notation-${g}.txt`, import.meta.url)), 'utf8')
        .split('\n')
        .filter((l) => l.trim())
        .map((l) => [g, l]),
    );
    const page = await openPage();
    const links = page.getByRole('link').and(page.locator('.example'));
    assert.deepEqual(
      await links.evaluateAll((all) => all.map((a) => a.getAttribute('href'))),
      lines.map(([g, l]) => notationLink(l, g)),
    );
    for (const [gameName, notation] of [lines[0], lines.find(([g]) => g === 'tekken')]) {
      await links
        .filter({ has: page.locator('code', { hasText: notation }) })
        .first()
        .click();
      await page.waitForFunction(
        ([n, g]) => document.getElementById('command').value === n && document.getElementById('notation').value === g,
        [notation, gameName],
      );
      const expected = cliTranslation(gameName, notation);
      await page
        .getByRole('region', { name: 'Listing' })
        .filter({ hasText: cliMessage(expected.command).split('\n')[0] })
        .waitFor();
      assert.equal(await listingText(page), cliMessage(expected.command));
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a shared link keeps the game, and plays or holds the translation', async () => {
    const notation = 'df+1, 2 (2 hits), 1:2';
    const page = await openPage();
    await page.getByRole('combobox', { name: 'Notation' }).selectOption('tekken');
    await page.getByRole('textbox', { name: 'Command' }).fill(`${notation}\nsecond line`);
    await page.getByRole('button', { name: 'Share' }).click();
    await page.getByRole('status').filter({ hasText: 'Link copied' }).waitFor();
    const shared = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(shared, `${server.url}${notationLink(notation, 'tekken')}`);
    const command = cliTranslation('tekken', notation).command;
    const opened = await browser.context.newPage();
    await opened.goto(shared);
    await opened.getByRole('region', { name: 'Listing' }).filter({ hasText: 'df+1' }).waitFor();
    assert.equal(await opened.getByRole('textbox', { name: 'Command' }).inputValue(), notation);
    assert.equal(await opened.getByRole('combobox', { name: 'Notation' }).inputValue(), 'tekken');
    await settles(() => listingText(opened), cliMessage(command));
    await opened.close();
    // Held at a tick: the picture of the command's own link at that tick, opened where the
    // game's skin is in use (a notation link brings its game's skin).
    for (const tick of [3, 9, 20]) {
      const held = await openPage(notationLink(notation, 'tekken', tick));
      const same = await openPage();
      await same.getByLabel('Skin', { exact: true }).selectOption('tekken');
      await same.evaluate(
        (hash) => {
          location.hash = hash;
        },
        link(command, tick),
      );
      await same.waitForFunction((title) => document.title === title, await held.title());
      await until(async () => isDeepStrictEqual(await canvasPixels(held), await canvasPixels(same)));
      assertSamePicture(await canvasPixels(held), await canvasPixels(same), `tick ${tick}`);
      await held.close();
      await same.close();
    }
    // A command link afterwards is read as a command again.
    const back = await openPage(notationLink('5LP', 'sf6'));
    await back.evaluate(() => {
      location.hash = '#c=6';
    });
    await back.getByRole('region', { name: 'Listing' }).filter({ hasText: 'Key(6)' }).waitFor();
    assert.equal(await back.getByRole('combobox', { name: 'Notation' }).inputValue(), '');
    await back.close();
    await page.close();
  });

  test('a link of an unknown game, or of notation that cannot be read, plays nothing', async () => {
    // A known game's link brings its skin, and then plays nothing.
    for (const [hash, said, listing] of [
      [
        notationLink('5LP', 'sf7'),
        /^This link's game "sf7" is none of the games there are \(sf6, sf6-modern, tekken, tekken8, anime, ggst, granblue, blazblue, snk, kof2002, kofxv, numbered\)/,
        '',
      ],
      ['#n=%E0%A4&game=sf6', /not valid percent-encoded UTF-8/, null],
      [
        notationLink('(5LP', 'sf6'),
        /^The notation cannot be read \(column 1\): '\(' is not closed/,
        'sf6.dll をロードしました。',
      ],
    ]) {
      const page = await openPage(hash);
      await page.getByRole('status').filter({ hasText: said }).waitFor();
      if (listing !== null) await settles(() => listingText(page), listing);
      else assert.match(await listingText(page), /^(|sf6\.dll をロードしました。)$/);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
});

describe('skins', () => {
  test('the sample skin is built in and draws as kazanami-cli draws it', async () => {
    const skinFile = join(root, 'build', 'web', 'plugin', 'arcade.dll');
    const page = await openPage();
    await page.getByLabel('Skin', { exact: true }).selectOption('arcade');
    await settles(() => listingText(page), 'arcade.dll をロードしました。');
    await page.close();
    // Eight changes: the row that the panel drew before the skin came scrolls away.
    const command = '(A1 B2) 6+A 2B 4a 8b 6 2 4 8 6 2';
    const dir = mkdtempSync(join(scratch, 'skin-'));
    assert.equal(cli('render', command, '--skin', skinFile, '--scale', '1', '-o', `${dir}/`).status, 0);
    // Through a dropped file too: the same reader.
    const dropped = await openPage();
    await dropped.getByLabel('Open skin file').setInputFiles(skinFile);
    await dropped.getByRole('region', { name: 'Listing' }).filter({ hasText: 'arcade.dll' }).waitFor();
    await dropped.getByRole('textbox', { name: 'Command' }).fill(command);
    await dropped.keyboard.press('Enter');
    await dropped.getByRole('button', { name: 'Play' }).waitFor();
    const files = readdirSync(dir)
      .filter((f) => f.endsWith('.png'))
      .sort();
    assertSamePicture(
      await canvasPixels(dropped),
      await pngPixels(dropped, join(dir, files.at(-1))),
      'idle with the skin',
    );
    await dropped.close();
  });

  // Skin files of 24 MB: the sample skin with a tail the reader ignores, `fill` telling them
  // apart.
  const SKIN_BYTES = 24 * 1024 * 1024;
  function bigSkin(name, fill) {
    const file = join(scratch, name);
    const skin = readFileSync(join(root, 'build', 'web', 'plugin', 'arcade.dll'));
    writeFileSync(file, Buffer.concat([skin, Buffer.alloc(SKIN_BYTES - skin.length, fill)]));
    return file;
  }
  // What the page holds after a garbage collection: its ArrayBuffers and its modules' memory.
  async function heldBytes(page) {
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    await cdp.detach();
    assert.equal(typeof heap.backingStorageSize, 'number');
    const wasm = await page.evaluate(() => window.wasmMemories.reduce((n, m) => n + m.buffer.byteLength, 0));
    return heap.usedSize + heap.backingStorageSize + wasm;
  }
  async function openMeasuredPage() {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      window.wasmMemories = [];
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = function (...args) {
        return instantiate.apply(this, args).then((result) => {
          const instance = result.instance ?? result;
          for (const e of Object.values(instance.exports))
            if (e instanceof WebAssembly.Memory) window.wasmMemories.push(e);
          return result;
        });
      };
    });
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(server.url);
    await page.getByRole('button', { name: 'Play' }).and(page.locator(':enabled')).waitFor();
    return page;
  }
  const droppedOptions = (page) =>
    page
      .getByLabel('Skin', { exact: true })
      .evaluate((s) => [...s.options].filter((o) => o.value.startsWith('file:')).map((o) => o.text));
  async function drop(page, file, name) {
    await page.getByLabel('Skin', { exact: true }).selectOption('default');
    await page.getByLabel('Open skin file').setInputFiles(file);
    await page
      .getByRole('region', { name: 'Listing' })
      .filter({ hasText: `${name} をロードしました。` })
      .waitFor({ timeout: 30000 });
  }

  test('a skin file dropped again is the one kept: the page does not grow', async () => {
    const page = await openMeasuredPage();
    const file = bigSkin('big.dll', 0);
    await drop(page, file, 'big.dll');
    const once = await heldBytes(page);
    for (let i = 0; i < 7; ++i) await drop(page, file, 'big.dll');
    const eight = await heldBytes(page);
    assert.deepEqual(await droppedOptions(page), ['big.dll']);
    assert.ok(eight - once < SKIN_BYTES / 2, `${once} bytes after one drop, ${eight} after eight`);
    // The same bytes under another name are another entry, not another copy.
    const renamed = join(scratch, 'renamed.dll');
    writeFileSync(renamed, readFileSync(file));
    await drop(page, renamed, 'renamed.dll');
    assert.deepEqual(await droppedOptions(page), ['big.dll', 'renamed.dll']);
    assert.ok((await heldBytes(page)) - once < SKIN_BYTES / 2);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('at most four dropped skins are kept, the least recently used let go first', async () => {
    const page = await openMeasuredPage();
    const files = [1, 2, 3, 4, 5, 6].map((n) => bigSkin(`s${n}.dll`, n));
    for (const n of [1, 2, 3, 4]) await drop(page, files[n - 1], `s${n}.dll`);
    assert.deepEqual(await droppedOptions(page), ['s1.dll', 's2.dll', 's3.dll', 's4.dll']);
    // s1 chosen again, s2 dropped again: s3 is now the least recently used.
    await page.getByLabel('Skin', { exact: true }).selectOption({ label: 's1.dll' });
    await drop(page, files[1], 's2.dll');
    const four = await heldBytes(page);
    await drop(page, files[4], 's5.dll');
    assert.deepEqual(await droppedOptions(page), ['s1.dll', 's2.dll', 's4.dll', 's5.dll']);
    await drop(page, files[5], 's6.dll');
    assert.deepEqual(await droppedOptions(page), ['s1.dll', 's2.dll', 's5.dll', 's6.dll']);
    assert.equal(await page.getByLabel('Skin', { exact: true }).evaluate((s) => s.selectedOptions[0].text), 's6.dll');
    const six = await heldBytes(page);
    assert.ok(six - four < SKIN_BYTES / 2, `${four} bytes with four dropped, ${six} with six`);
    // Those kept are still there to choose.
    await page.getByLabel('Skin', { exact: true }).selectOption({ label: 's1.dll' });
    await settles(() => listingText(page), 's1.dll をロードしました。');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the skin menu offers every built-in skin by its family, drawn as kazanami-cli draws it', async () => {
    const listed = cli('render', '--skin', 'list')
      .stdout.trim()
      .split('\n')
      .map((line) => {
        const [, name, family] = /^(\S+) +(.*)$/.exec(line);
        return { name, family };
      });
    assert.ok(listed.length >= 7, 'kazanami-cli lists its skins');
    const page = await openPage();
    const options = await page
      .getByLabel('Skin', { exact: true })
      .evaluate((select) => [...select.options].map((o) => ({ value: o.value, label: o.label })));
    assert.deepEqual(options, [
      { value: 'default', label: 'Default' },
      ...listed.map(({ name, family }) => ({ value: name, label: `${name}.dll: ${family.split(':')[0]}` })),
    ]);
    // Ten changes: the rows drawn before the skin came scroll away.
    const command = '(A0 B1 C2 D3 E4 F5 G6) 2+A 1+a+C 4+c+D 7+d+F 8+f+G 9+g 6+B+E 3 2 1';
    for (const name of ['sf6', 'tekken']) {
      await page.getByLabel('Skin', { exact: true }).selectOption(name);
      await settles(() => listingText(page), `${name}.dll をロードしました。`);
      await page.getByRole('textbox', { name: 'Command' }).fill(command);
      await page.keyboard.press('Enter');
      await page.getByRole('button', { name: 'Play' }).waitFor();
      const dir = mkdtempSync(join(scratch, `${name}-`));
      assert.equal(cli('render', command, '--skin', name, '--scale', '1', '-o', `${dir}/`).status, 0);
      const files = readdirSync(dir)
        .filter((f) => f.endsWith('.png'))
        .sort();
      assertSamePicture(await canvasPixels(page), await pngPixels(page, join(dir, files.at(-1))), `idle with ${name}`);
    }
    await page.close();
  });

  test("a broken file dropped gives the program's failure message and keeps the skin", async () => {
    const page = await openPage();
    await page.getByLabel('Skin', { exact: true }).selectOption('arcade');
    const before = await canvasPixels(page);
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['MZ but nothing else'], 'broken.dll'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await page.getByRole('region', { name: 'Listing' }).filter({ hasText: 'broken.dll' }).waitFor();
    await settles(() => listingText(page), 'broken.dll のロードに失敗しました。');
    assert.match(await page.getByRole('status').textContent(), /^broken\.dll: ./);
    assert.equal(await page.getByLabel('Skin', { exact: true }).inputValue(), 'arcade');
    assert.deepEqual(await canvasPixels(page), before);
    await page.close();
  });
});

describe('overlay view', () => {
  const command = '"Fireball" (A1 B2) #FF8000 "Hadoken!" 2 3 6+A 6B [30] _ 5a [20]';
  const overlay = (extra, cmd = command) => `${link(cmd)}&view=panel${extra}`;
  // The canvas's RGBA bytes.
  const canvasRgba = (page) =>
    page
      .getByRole('img', { name: 'Panel' })
      .evaluate((c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data));

  test("the panel alone at its scale, its background transparent or a colour, its pictures kazanami-cli's", async () => {
    const tick = 5;
    const frame = cliFrames(command).find((f) => f.start <= tick && tick < f.start + f.ticks);
    const page = await openScreen({ width: 800, height: 400 }, overlay(`&bg=transparent&scale=2&t=${tick}`));
    const expected = await pngPixels(page, frame.file);
    // Nothing but the panel shows, at twice its size, and nothing scrolls.
    const view = await page.evaluate(() => {
      const box = document.getElementById('panel').getBoundingClientRect();
      const shown = [...document.body.querySelectorAll('*')].filter(
        (e) => e.getClientRects().length && e.id !== 'panel' && !e.matches('main, h1'),
      );
      return {
        x: box.x,
        y: box.y,
        width: box.width,
        height: box.height,
        shown: shown.map((e) => e.outerHTML.slice(0, 40)),
        scrolls:
          document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
      };
    });
    assert.deepEqual(view, { x: 0, y: 0, width: 612, height: 184, shown: [], scrolls: false });
    const rgba = await canvasRgba(page);
    let clear = 0,
      opaqueWhite = 0;
    for (let i = 0; i < expected.pixels.length; ++i) {
      const e = expected.pixels[i],
        alpha = rgba[4 * i + 3];
      const channels = [rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]];
      // Over white, every pixel is kazanami-cli's (a soft edge within rounding).
      const overWhite = channels.map((c) => Math.round((c * alpha + 255 * (255 - alpha)) / 255));
      const want = [(e >> 16) & 255, (e >> 8) & 255, e & 255];
      assert.ok(
        overWhite.every((c, k) => Math.abs(c - want[k]) <= 1),
        `(${i % 306},${Math.floor(i / 306)}): ${channels} at ${alpha} over white is not ${want}`,
      );
      if (alpha === 0) ++clear;
      if (alpha === 255 && e === 0xffffff) ++opaqueWhite;
    }
    // The gap by the lever, the title strip's ground, the corner: nothing; the buttons' white
    // tops stay.
    for (const [x, y] of [
      [2, 50],
      [205, 5],
      [300, 90],
    ])
      assert.equal(rgba[4 * (y * 306 + x) + 3], 0, `(${x},${y})`);
    assert.ok(clear > (306 * 92) / 3, `${clear} clear pixels`);
    assert.ok(opaqueWhite > 200, `${opaqueWhite} opaque white pixels`);
    // A colour instead: the same pixels, where nothing was the colour.
    const green = await openScreen({ width: 800, height: 400 }, overlay(`&bg=00FF00&t=${tick}`));
    const greenRgba = await canvasRgba(green);
    for (let i = 0; i < rgba.length; i += 4) {
      if (rgba[i + 3] === 0) assert.deepEqual(greenRgba.slice(i, i + 4), [0, 255, 0, 255]);
      else if (rgba[i + 3] === 255) assert.deepEqual(greenRgba.slice(i, i + 4), rgba.slice(i, i + 4));
    }
    // Without &scale, the largest whole scale the window holds.
    assert.deepEqual(
      await green.getByRole('img', { name: 'Panel' }).evaluate((c) => [c.clientWidth, c.clientHeight]),
      [612, 184],
    );
    assert.deepEqual([...page.errors, ...green.errors], []);
    await page.close();
    await green.close();
  });

  test('&loop=1 plays it again from a fresh panel after &pause=MS, at once and for ever', async () => {
    const looped = '(A1) 2 3 6+A 4 8';
    const page = await browser.context.newPage();
    await page.goto(server.url + overlay('&loop=1&pause=400', looped));
    await watchTitles(page);
    await page.waitForFunction(() => window.titles.filter((t) => t.title === 'Kazanami').length >= 3, null, {
      timeout: 10000,
    });
    const titles = await page.evaluate(() => window.titles);
    // From the first stop seen: plays of 6 ticks, pauses of 400 ms.
    const rounds = titles.slice(titles.findIndex((t) => t.title === 'Kazanami'));
    assert.deepEqual(
      rounds.slice(0, 5).map((t) => t.title),
      ['Kazanami', 'Kazanami ->-', 'Kazanami', 'Kazanami ->-', 'Kazanami'],
    );
    for (const k of [1, 3]) {
      const pause = rounds[k].at - rounds[k - 1].at,
        played = rounds[k + 1].at - rounds[k].at;
      assert.ok(pause >= 390 && pause < 1500, `paused ${pause} ms`);
      assert.ok(played >= 5.5 * 16 && played < 400, `played ${played} ms`);
    }
    // Each round starts anew: its last picture is kazanami-cli's last.
    await page.waitForFunction(() => document.title === 'Kazanami');
    assertSamePicture(await canvasPixels(page), await pngPixels(page, cliFrames(looped).at(-1).file), 'a later round');
    await page.close();
  });

  test('a command that does not parse says why, with its column', async () => {
    const page = await openScreen({ width: 800, height: 400 }, overlay('&bg=transparent', '(A1 2'));
    await page.getByRole('status').filter({ hasText: 'Column' }).waitFor();
    assert.equal(await page.getByRole('status').textContent(), cliError('(A1 2').note);
    await page.close();
  });

  // Each: the overlay's link, held at a tick, and kazanami-cli's render of the same panel.
  const skinned = [
    { what: '&skin=sf6', hash: `${link(command, 5)}&view=panel&skin=sf6`, cli: [command, '--skin', 'sf6'], tick: 5 },
    {
      what: '&game=tekken',
      hash: `${link(command, 5)}&view=panel&game=tekken`,
      cli: [command, '--skin', 'tekken'],
      tick: 5,
    },
    {
      what: 'a tekken notation',
      hash: `#n=${encodeURIComponent('df+1, 2')}&game=tekken&view=panel&t=3`,
      cli: ['df+1, 2', '--game', 'tekken'],
      tick: 3,
    },
    // The link's skin wins over its game's.
    {
      what: '&game=tekken&skin=sf6',
      hash: `${link(command, 5)}&game=tekken&skin=sf6&view=panel`,
      cli: [command, '--skin', 'sf6'],
      tick: 5,
    },
  ];
  for (const c of skinned) {
    test(`the overlay with ${c.what} is kazanami-cli's frame with that skin at its tick`, async () => {
      const at = (frames) => frames.find((f) => f.start <= c.tick && c.tick < f.start + f.ticks).file;
      const page = await openScreen({ width: 800, height: 400 }, c.hash);
      const expected = await pngPixels(page, at(cliFrames(...c.cli)));
      // The skin shows: the default skin's frame is another picture.
      assert.notDeepEqual(expected.pixels, (await pngPixels(page, at(cliFrames(c.cli[0])))).pixels);
      assertSamePicture(await canvasPixels(page), expected, c.what);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('the Embed snippet reopens the picture of the page, with the skin chosen there', async () => {
    const played = '"Skinned" (A1 B4) 2 3 6+A [8] B [8]';
    const page = await openPage();
    await page.getByLabel('Skin', { exact: true }).selectOption('sf6');
    await page.getByRole('textbox', { name: 'Command' }).fill(played);
    // Played from a fresh panel, as the overlay plays it: kazanami-cli's last frame.
    const shown = await pngPixels(page, cliFrames(played, '--skin', 'sf6').at(-1).file);
    await page.getByRole('button', { name: 'Embed' }).click();
    await page.getByLabel('Background').selectOption('');
    await page.getByLabel('Loop').uncheck();
    const snippet = await page.getByLabel('Embed snippet (an iframe, for a web page)').inputValue();
    assert.match(snippet, /&amp;skin=sf6/);
    const host = await browser.context.newPage();
    await host.setContent(`<!doctype html><title>Host</title><body style="margin:0">${snippet}</body>`);
    const frame = host.frameLocator('iframe');
    await frame.locator('html').evaluate(
      () =>
        new Promise((r) => {
          const wait = () => (performance.getEntriesByName('kazanami-played').length ? r() : setTimeout(wait, 20));
          wait();
        }),
    );
    assertSamePicture(
      await frame.getByRole('img', { name: 'Panel' }).evaluate((canvas) => {
        const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const out = [];
        for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return { width: canvas.width, height: canvas.height, pixels: out };
      }),
      shown,
      'the embedded panel',
    );
    await host.close();
    // A skin file stays in the page: the link has no skin, and Embed says so.
    await page.getByLabel('Open skin file').setInputFiles(join(root, 'build', 'web', 'plugin', 'arcade.dll'));
    await page.getByRole('region', { name: 'Listing' }).filter({ hasText: 'arcade.dll' }).waitFor();
    await page.getByRole('button', { name: 'Embed' }).click();
    // Said once the snippet is copied.
    await page.getByRole('status').filter({ hasText: 'is not in the link' }).waitFor();
    assert.doesNotMatch(await page.getByLabel('Overlay link (for a browser source)').inputValue(), /skin=/);
    assert.match(
      await page.getByRole('status').textContent(),
      /The skin file arcade\.dll is not in the link: the overlay draws the default skin\.$/,
    );
    await page.close();
  });

  test('a number given without its value is 1: &loop loops, &t holds at tick 1, &scale is 1x', async () => {
    const page = await openScreen({ width: 800, height: 400 }, `${overlay('&loop&pause=100&scale')}`);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-played').length >= 2, null, {
      timeout: 20000,
    });
    assert.deepEqual(
      await page.getByRole('img', { name: 'Panel' }).evaluate((c) => [c.clientWidth, c.clientHeight]),
      [306, 92],
    );
    const read = (hash) => page.evaluate(async (h) => (await import('/link.js')).readFragment(h), hash);
    const bare = await read('#c=6&t&loop&pause&scale');
    assert.deepEqual([bare.tick, bare.loop, bare.pause, bare.scale], [1, true, 1, 1]);
    await page.close();
    const held = await openScreen({ width: 800, height: 400 }, overlay('&t'));
    const frame = cliFrames(command).find((f) => f.start <= 1 && 1 < f.start + f.ticks);
    assertSamePicture(await canvasPixels(held), await pngPixels(held, frame.file), '&t');
    await held.close();
  });

  // A link that asks for the overlay and has a mistake says so in the overlay: never the page.
  const mistakes = [
    {
      hash: '#c=6&view=panel&bg=blue',
      says: /^This link's background "bg=blue" is neither "transparent" nor a colour RRGGBB\.$/,
    },
    { hash: '#c=6&view=panel&scale=0', says: /scale "scale=0" is not a whole number from 1 to 16/ },
    { hash: '#c=6&view=panel&loop=yes', says: /"loop=yes" is neither 1 nor 0/ },
    { hash: '#c=6&view=panel&loop=1&pause=-5', says: /pause "pause=-5" is not a whole number of milliseconds/ },
    { hash: '#c=6&view=panel&t=9007199254740991', says: /tick "t=9007199254740991" is too large/ },
    { hash: '#view=panel&scale=2', says: /^This link has no command \(c=\) and no notation \(n=\) to play\.$/ },
    { hash: '#c=%E3%81&view=panel', says: /not valid percent-encoded UTF-8/ },
    { hash: '#c=6&view=panel&skin=nosuch', says: /^This link's skin "nosuch" is none of the built-in skins/ },
    { hash: '#c=6&view=panel&game=nosuch', says: /^This link's game "nosuch" is none of the games there are/ },
    { hash: `#c=${'6'.repeat(20000)}&view=panel`, says: /too long/ },
  ];
  for (const c of mistakes) {
    test(`a mistake in an overlay link is said in the overlay: ${c.hash.slice(0, 40)}`, async () => {
      const page = await openScreen({ width: 800, height: 400 }, c.hash);
      await page.getByRole('status').filter({ hasText: c.says }).waitFor({ timeout: 5000 });
      assert.equal(await page.getByRole('button').count(), 0, "the page's controls");
      assert.ok(await page.evaluate(() => document.documentElement.classList.contains('view-panel')));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('Embed copies an iframe of the overlay view; its link and snippet follow the choices', async () => {
    const page = await openPage();
    await page.getByRole('textbox', { name: 'Command' }).fill(`${command}\nnot played`);
    await page.getByRole('button', { name: 'Embed' }).click();
    assert.equal(await page.getByRole('button', { name: 'Embed' }).getAttribute('aria-expanded'), 'true');
    await page.getByRole('status').filter({ hasText: 'Embed snippet copied' }).waitFor();
    const snippet = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(await page.getByLabel('Embed snippet (an iframe, for a web page)').inputValue(), snippet);
    const overlayLink = await page.getByLabel('Overlay link (for a browser source)').inputValue();
    assert.equal(overlayLink, `${server.url}panel.html${overlay('&scale=2&bg=transparent&loop=1')}`);
    const frame = await page.evaluate((html) => {
      const f = new DOMParser().parseFromString(html, 'text/html').querySelector('iframe');
      return { src: f.getAttribute('src'), width: f.width, height: f.height, title: f.title };
    }, snippet);
    assert.deepEqual(frame, {
      src: overlayLink,
      width: '612',
      height: '184',
      title: `Kazanami: ${command.slice(0, 60)}…`,
    });
    // Other choices, another link.
    await page.getByLabel('Background').selectOption('00FF00');
    await page.getByLabel('Loop').uncheck();
    await page.getByLabel('Scale', { exact: true }).selectOption('3');
    assert.equal(
      await page.getByLabel('Overlay link (for a browser source)').inputValue(),
      `${server.url}panel.html${overlay('&scale=3&bg=00FF00')}`,
    );
    await page.getByRole('button', { name: 'Copy link' }).click();
    await page.getByRole('status').filter({ hasText: 'Overlay link copied.' }).waitFor();
    assert.equal(
      await page.evaluate(() => navigator.clipboard.readText()),
      `${server.url}panel.html${overlay('&scale=3&bg=00FF00')}`,
    );
    // The snippet in a page of its own shows the panel at its size.
    const host = await browser.context.newPage();
    await host.setContent(`<!doctype html><title>Host</title><body style="margin:0">${snippet}</body>`);
    const inner = host.frameLocator('iframe').getByRole('img', { name: 'Panel' });
    await host
      .frameLocator('iframe')
      .locator('html')
      .evaluate(
        () =>
          new Promise((r) => {
            const wait = () =>
              performance.getEntriesByName('kazanami-first-panel').length ? r() : setTimeout(wait, 20);
            wait();
          }),
      );
    assert.deepEqual(await inner.evaluate((c) => [c.clientWidth, c.clientHeight]), [612, 184]);
    await host.close();
    await page.close();
  });
});

describe('accessibility', () => {
  // axe-core, from tests/web's own npm packages, run in the page as it is.
  const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  async function violations(page) {
    await page.addScriptTag({ content: axeSource });
    return page.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ['violations'] });
      return result.violations.map((v) => ({
        id: v.id,
        impact: v.impact,
        nodes: v.nodes.slice(0, 3).map((n) => n.target.join(' ')),
      }));
    });
  }
  const pages = [
    { what: 'the page', hash: '' },
    { what: 'the page in the dark', hash: '', dark: true },
    { what: 'the page on a phone', hash: '', screen: screens[2] },
    // Its error, its warnings and the embedding's box shown.
    { what: 'the page with an error', hash: link('(A1 2'), embed: true },
    { what: 'the page with warnings', hash: link('"波動拳" 6\t> 0', 1), dark: true },
    { what: 'the panel view', hash: `${link('"Go" #FF0000 "x" 6')}&view=panel` },
    {
      what: 'the panel view, transparent and looped',
      hash: `${link('(A1 2')}&view=panel&bg=transparent&loop=1`,
      dark: true,
    },
  ];
  for (const c of pages) {
    test(`axe-core finds nothing on ${c.what}`, async () => {
      const page = c.screen ? await openScreen(c.screen, c.hash) : await browser.context.newPage();
      if (c.dark) await page.emulateMedia({ colorScheme: 'dark' });
      if (!c.screen) {
        await page.goto(server.url + c.hash);
        await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
      }
      if (c.embed) await page.getByRole('button', { name: 'Embed' }).click();
      assert.deepEqual(await violations(page), []);
      await page.close();
    });
  }

  test('the page keeps its accessible names', async () => {
    const page = await openPage();
    const named = [
      page.getByRole('img', { name: 'Panel' }),
      page.getByRole('textbox', { name: 'Command' }),
      page.getByRole('button', { name: 'Play' }),
      page.getByRole('region', { name: 'Listing' }),
      page.getByRole('region', { name: 'Warnings', includeHidden: true }),
      page.getByRole('region', { name: 'Error', includeHidden: true }),
      page.getByRole('button', { name: 'Share' }),
      page.getByRole('button', { name: 'Embed' }),
      page.getByRole('button', { name: 'Download GIF' }),
      page.getByRole('button', { name: 'Download PNG' }),
      page.getByRole('button', { name: 'Download sheet' }),
      page.getByRole('combobox', { name: 'Scale' }),
      page.getByRole('combobox', { name: 'Skin' }),
      page.getByLabel('Open skin file'),
      page.getByRole('status'),
    ];
    for (const locator of named) assert.equal(await locator.count(), 1, String(locator));
    await page.close();
  });
});

describe('downloads', () => {
  function gifDelays(bytes) {
    const reader = new omggif.GifReader(new Uint8Array(bytes));
    const delays = [];
    for (let i = 0; i < reader.numFrames(); ++i) delays.push(reader.frameInfo(i).delay);
    return { width: reader.width, height: reader.height, delays };
  }
  // What a GIF shows: each frame drawn over the ones before, as a viewer shows it, as one
  // hash a frame.
  function gifPictures(bytes) {
    const reader = new omggif.GifReader(new Uint8Array(bytes));
    const pixels = new Uint8Array(reader.width * reader.height * 4);
    const shown = [];
    for (let i = 0; i < reader.numFrames(); ++i) {
      reader.decodeAndBlitFrameRGBA(i, pixels);
      shown.push(createHash('sha1').update(pixels).digest('hex'));
    }
    return shown;
  }

  const commands = [
    '"Fireball" (A1) #FF8000 "Hadoken!" 2 3 6+A [30] _ 5a [20]',
    '6 4 6 4 6 [5] 2',
    '[99999] 6',
    '(A1) A',
  ];
  for (const command of commands) {
    test(`the GIF's frames and delays are kazanami-cli's: ${command}`, async () => {
      const page = await openPage();
      await page.getByRole('textbox', { name: 'Command' }).fill(command);
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Download GIF' }).click(),
      ]);
      const bytes = readFileSync(await download.path());
      const file = join(scratch, `cli-${commands.indexOf(command)}.gif`);
      // The page's GIF is twice the panel's size, as kazanami-cli's is unless told otherwise.
      assert.equal(cli('render', command, '-o', file).status, 0);
      assert.deepEqual(gifDelays(bytes), gifDelays(readFileSync(file)));
      // Frame by frame the same pictures, as a viewer draws them.
      assert.deepEqual(gifPictures(bytes), gifPictures(readFileSync(file)));
      await page.close();
    });
  }

  // Long waits are thousands of repeated frames, a long command a thousand pictures: the GIF
  // is still kazanami-cli's, the page answers all the while (the longest stall of its main
  // thread is reported), and one that takes a while says how far it has come.
  const allButtons = '(A1B2C3D4E5F6G7)A+B+C+D+E+F+G';
  const waits = [
    { what: 'one long wait', command: '2 [999999999] 3' },
    { what: 'a command box of long waits', command: `2 ${'[999999999] '.repeat(85)}3` },
    { what: 'a thousand pictures', command: allButtons + '28'.repeat(496) },
  ];
  for (const c of waits) {
    test(`the GIF of ${c.what} is made while the page goes on`, async (t) => {
      const page = await openPage();
      await page.getByRole('textbox', { name: 'Command' }).fill(c.command);
      await page.evaluate(() => {
        window.notices = [];
        const status = document.querySelector('[role=status]');
        new MutationObserver(() => window.notices.push(status.textContent)).observe(status, {
          childList: true,
          characterData: true,
          subtree: true,
        });
      });
      const probe = await watchStalls(page);
      const started = Date.now();
      const [download] = await Promise.all([
        page.waitForEvent('download', { timeout: 120000 }),
        page.getByRole('button', { name: 'Download GIF' }).click(),
      ]);
      const bytes = readFileSync(await download.path());
      const took = Date.now() - started;
      const stalls = await probe.stalls();
      t.diagnostic(
        `${c.command.length} characters: made in ${took} ms, longest stall ${stalls.gap} ms (timer), ${stalls.longTask} ms (long task)`,
      );
      // The page was held up 7.8 s by one wait before; the aim is under 100 ms, which a busy
      // machine can miss now and then without the page being at fault.
      assert.ok(stalls.gap < 1000 && stalls.longTask < 1000, JSON.stringify(stalls));
      const file = join(scratch, `waits-${waits.indexOf(c)}.gif`);
      assert.equal(cli('render', c.command, '-o', file).status, 0);
      assert.deepEqual(gifDelays(bytes), gifDelays(readFileSync(file)));
      const notices = await page.evaluate(() => window.notices);
      // It says so after a quarter of a second, then how far it has come every tenth.
      if (took > 500)
        assert.ok(
          notices.some((n) => /^Making the GIF… \d+%$/.test(n)),
          JSON.stringify(notices),
        );
      assert.equal(await page.getByRole('status').textContent(), '');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('the GIF at 60 ticks a second is kazanami-cli render --rate 60', async () => {
    const command = commands[0];
    const page = await openPage();
    await page.getByRole('textbox', { name: 'Command' }).fill(command);
    await page.getByLabel('Ticks').selectOption('60');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download GIF' }).click(),
    ]);
    const bytes = readFileSync(await download.path());
    const at60 = join(scratch, 'cli-60.gif'),
      at62 = join(scratch, 'cli-62.gif');
    assert.equal(cli('render', command, '--scale', '2', '--rate', '60', '-o', at60).status, 0);
    assert.equal(cli('render', command, '--scale', '2', '-o', at62).status, 0);
    assert.deepEqual(gifDelays(bytes), gifDelays(readFileSync(at60)));
    assert.notDeepEqual(gifDelays(bytes), gifDelays(readFileSync(at62)));
    await page.close();
  });

  // Latin, kana and kanji titles and captions, half-width katakana, and a caption too long
  // for its label.
  const sheets = [
    { command: '"Fireball" (A1) #FF8000 "Hadoken!" 2 3 6+A [30] _ 5a [20]', skin: null },
    { command: '(A1 B2) #00C000 "Go" 6+A 2B 4a 8b 6 2 4 8 6 2 4 8 6 2 4 8 _ 6 4 6', skin: 'arcade' },
    // A skin that names its buttons: the names under their cells.
    { command: '"Shoryuken" (P1 K6) 6 2 3+P [10] 2 3 6+K', skin: 'sf6' },
    {
      command: '"昇龍拳 Shoryuken" (P1) #FFFF00 "ためて" 6 2 3+P [10] #00FFFF "ﾊﾄﾞｳｹﾝ 波動拳!" 2 3 6+P _ [5]',
      skin: null,
    },
    { command: '"1 Fireball" #C0C0FF "The quick brown fox jumps over the lazy dog, 0123456789" 6 4', skin: 'arcade' },
  ];
  for (const [n, c] of sheets.entries()) {
    test(`the sheet is kazanami-cli's sheet${c.skin ? ` with --skin ${c.skin}` : ''}: ${c.command}`, async () => {
      const page = await openPage();
      if (c.skin) await page.getByLabel('Skin', { exact: true }).selectOption(c.skin);
      await page.getByRole('textbox', { name: 'Command' }).fill(c.command);
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.getByRole('button', { name: 'Download sheet' }).click(),
      ]);
      assert.equal(download.suggestedFilename(), 'kazanami-sheet.png');
      const file = join(scratch, `sheet-${n}.png`);
      const r = cli('sheet', c.command, '-o', file, '-q', ...(c.skin ? ['--skin', c.skin] : []));
      assert.equal(r.status, 0, r.stderr);
      assertSamePicture(await pngPixels(page, await download.path()), await pngPixels(page, file), c.command);
      // The panel shown is left as it was.
      assert.equal(await page.title(), 'Kazanami');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test("a game's line gives the sheet of kazanami-cli sheet --windows, with its bands", async () => {
    const page = await openPage();
    await page.getByRole('combobox', { name: 'Notation' }).selectOption('sf6');
    const line = '5LP, 5MP xx 623HP';
    await page.getByRole('textbox', { name: 'Command' }).fill(line);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download sheet' }).click(),
    ]);
    const file = join(scratch, 'sheet-windows.png');
    const r = cli('sheet', '--game', 'sf6', '--windows', 'sf6', line, '-o', file, '-q');
    assert.equal(r.status, 0, r.stderr);
    assertSamePicture(await pngPixels(page, await download.path()), await pngPixels(page, file), line);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // The sheets of the command box's tallest commands: as tall as this browser makes a picture,
  // kazanami-cli's size; taller, a message before anything is drawn, and the page goes on.
  const cliSheetSize = (command) => {
    const file = join(scratch, 'tall.png');
    assert.equal(cli('sheet', command, '-o', file, '-q').status, 0);
    return pngSize(readFileSync(file));
  };
  function pngSize(bytes) {
    assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
  }
  test("a tall sheet that this browser can hold is kazanami-cli's size", async () => {
    const command = allButtons + '28'.repeat(460);
    const page = await openPage();
    await page.getByRole('textbox', { name: 'Command' }).fill(command);
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: 120000 }),
      page.getByRole('button', { name: 'Download sheet' }).click(),
    ]);
    assert.deepEqual(pngSize(readFileSync(await download.path())), cliSheetSize(command));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a sheet taller than this browser holds is refused with its size, and the page goes on', async () => {
    const command = allButtons + '28'.repeat(490);
    const { width, height } = cliSheetSize(command);
    const page = await openPage();
    const logged = [];
    page.on('console', (m) => logged.push(m.text()));
    let downloads = 0;
    page.on('download', () => ++downloads);
    await page.getByRole('textbox', { name: 'Command' }).fill(command);
    await page.getByRole('button', { name: 'Download sheet' }).click();
    await page.getByRole('status').filter({ hasText: 'No sheet' }).waitFor({ timeout: 60000 });
    assert.equal(
      await page.getByRole('status').textContent(),
      `No sheet: the sheet would be ${width}x${height} pixels, more than this browser holds in one picture (kazanami-cli sheet makes it).`,
    );
    // The same recorder makes the next sheet, and the panel plays.
    await page.getByRole('textbox', { name: 'Command' }).fill('6 2 3+A');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download sheet' }).click(),
    ]);
    assert.deepEqual(pngSize(readFileSync(await download.path())), cliSheetSize('6 2 3+A'));
    await page.getByRole('textbox', { name: 'Command' }).press('Enter');
    await settles(() => listingText(page), cliMessage('6 2 3+A'));
    assert.equal(downloads, 1);
    assert.deepEqual(page.errors, []);
    assert.deepEqual(
      logged.filter((text) => /abort/i.test(text)),
      [],
    );
    await page.close();
  });

  test('a command that does not parse gives no sheet, and says why', async () => {
    const page = await openPage();
    await page.getByRole('textbox', { name: 'Command' }).fill('(A1 2');
    let downloads = 0;
    page.on('download', () => ++downloads);
    await page.getByRole('button', { name: 'Download sheet' }).click();
    await page.getByRole('status').filter({ hasText: 'No sheet' }).waitFor();
    assert.equal(await page.getByRole('status').textContent(), `No sheet: ${cliMessage('(A1 2')}`);
    assert.equal(downloads, 0);
    await page.close();
  });

  // Each download at each scale, against kazanami-cli at that scale: the GIF's pictures and
  // delays, the sheet's pixels; the PNG is the panel as shown, enlarged.
  const enlarged = ({ width, height, pixels }, k) => ({
    width: width * k,
    height: height * k,
    pixels: Array.from(
      { length: width * height * k * k },
      (_, i) => pixels[Math.floor(Math.floor(i / (width * k)) / k) * width + Math.floor((i % (width * k)) / k)],
    ),
  });
  for (const scale of [1, 2, 3]) {
    test(`downloads at ${scale}x are kazanami-cli's at --scale ${scale}`, async () => {
      const command = '"昇龍拳" (A1) #FF8000 "Shoryu!" 6 2 3+A [3] _ a';
      const page = await openPage(link(command, 3));
      const scaleChoice = page.getByLabel('Scale', { exact: true });
      assert.equal(await scaleChoice.inputValue(), '2');
      await scaleChoice.selectOption(String(scale));
      const get = async (button) => {
        const [download] = await Promise.all([
          page.waitForEvent('download'),
          page.getByRole('button', { name: button }).click(),
        ]);
        return download.path();
      };
      const gif = join(scratch, `scaled-${scale}.gif`),
        sheet = join(scratch, `scaled-${scale}.png`);
      assert.equal(cli('render', command, '--scale', String(scale), '-o', gif).status, 0);
      assert.equal(cli('sheet', command, '--scale', String(scale), '-o', sheet, '-q').status, 0);
      const pageGif = readFileSync(await get('Download GIF'));
      assert.deepEqual(gifDelays(pageGif), gifDelays(readFileSync(gif)));
      assert.deepEqual(gifPictures(pageGif), gifPictures(readFileSync(gif)));
      assertSamePicture(await pngPixels(page, await get('Download sheet')), await pngPixels(page, sheet), 'the sheet');
      assertSamePicture(
        await pngPixels(page, await get('Download PNG')),
        enlarged(await canvasPixels(page), scale),
        'the PNG',
      );
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('bad input', () => {
  const links = [
    { hash: '#c=%E3%81', says: /not valid percent-encoded UTF-8/ },
    { hash: '#c=%ZZ6', says: /not valid percent-encoded UTF-8/ },
    { hash: '#c=%FF%FE', says: /not valid percent-encoded UTF-8/ },
    { hash: `#c=${'6'.repeat(100 * 1024)}`, says: /too long/ },
    { hash: '#c=6&t=-3', says: /not a whole number/ },
    {
      hash: '#c=6&t=9007199254740991',
      says: /^This link's tick "t=9007199254740991" is too large \(at most 1000000000000\)\.$/,
    },
    { hash: '#c=6&view=page', says: /view "view=page" is not one the page has/ },
    {
      hash: '#c=6&skin=nosuch',
      says: /^This link's skin "nosuch" is none of the built-in skins \(arcade, sf6, .*\), so nothing was played\.$/,
    },
  ];
  for (const c of links) {
    test(`a link ${c.hash.slice(0, 24)}: a clear message, and the page stays usable`, async () => {
      const page = await openPage(c.hash);
      await page.getByRole('status').filter({ hasText: c.says }).waitFor({ timeout: 5000 });
      await settles(() => listingText(page), '');
      await page.getByRole('textbox', { name: 'Command' }).fill('2 3 6+A');
      await page.keyboard.press('Enter');
      await settles(() => listingText(page), cliMessage('2 3 6+A'));
      await page.close();
    });
  }

  test('glyphs that cannot be loaded: the page says so, plays without them, and loads them next time', async () => {
    const command = '"波動拳" 6 [20]';
    const page = await openPage('', (p) => p.route('**/glyphs/6c.bin', (route) => route.abort()));
    await page.getByRole('textbox', { name: 'Command' }).fill(command);
    await page.keyboard.press('Enter');
    await page.getByRole('status').filter({ hasText: 'glyphs/6c.bin' }).waitFor();
    assert.match(
      await page.getByRole('status').textContent(),
      /^Some of the panel font's glyphs could not be loaded \(glyphs\/6c\.bin: .+\): titles and captions lack them\.$/,
    );
    await settles(() => listingText(page), cliMessage(command));
    await page.getByRole('button', { name: 'Play' }).waitFor();
    await page.unroute('**/glyphs/6c.bin');
    // Held at tick 3 on a fresh panel, as kazanami-cli draws it.
    await page.evaluate(
      (hash) => {
        location.hash = hash;
      },
      link(command, 3),
    );
    await page.waitForFunction(() => document.title === 'Kazanami ->-');
    assert.equal(await page.getByRole('status').textContent(), '');
    const frame = cliFrames(command).find((f) => f.start <= 3 && 3 < f.start + f.ticks);
    assertSamePicture(await canvasPixels(page), await pngPixels(page, frame.file), 'after the glyphs came');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a 50 MB file dropped is refused at once and the page stays usable', async () => {
    const page = await openPage();
    const started = Date.now();
    const big = join(scratch, 'big.dll');
    writeFileSync(big, Buffer.alloc(50 * 1024 * 1024, 0x41));
    await page.getByLabel('Open skin file').setInputFiles(big);
    await page.getByRole('region', { name: 'Listing' }).filter({ hasText: 'big.dll' }).waitFor({ timeout: 20000 });
    await settles(() => listingText(page), 'big.dll のロードに失敗しました。');
    assert.match(await page.getByRole('status').textContent(), /^big\.dll: /);
    assert.ok(Date.now() - started < 20000);
    await page.getByRole('textbox', { name: 'Command' }).fill('6');
    await page.keyboard.press('Enter');
    await settles(() => listingText(page), cliMessage('6'));
    await page.close();
  });
});

describe('bounds', () => {
  // A page whose long tasks are counted from its first script on: longTasks() gives their
  // durations in milliseconds.
  async function openWatched(hash, screen = { width: 1280, height: 900 }) {
    const page = await browser.context.newPage();
    await page.setViewportSize(screen);
    await page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(Math.round(entry.duration));
      }).observe({ type: 'longtask', buffered: true });
    });
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.goto(server.url + hash);
    await page.waitForFunction(() => performance.getEntriesByName('kazanami-first-panel').length > 0);
    page.longTasks = () => page.evaluate(() => window.longTasks);
    return page;
  }
  const noteItems = (page) => page.getByRole('region', { name: 'Notation notes', includeHidden: true }).locator('li');

  test('a share link of 4,001 notes shows a few with their place and counts the rest, no task over 100 ms', async () => {
    const notation = `5LP${' z'.repeat(4000)}`;
    const hash = `#n=${encodeURIComponent(notation)}&game=sf6`;
    assert.ok(hash.length > 16000 && hash.length < 16384, String(hash.length));
    const page = await openWatched(hash);
    const items = noteItems(page);
    assert.equal(await items.count(), 21);
    assert.match(await items.last().textContent(), /^… and \d+ more notes \(\d+ in all\)\.$/);
    // Each note's line is the part around its place, not the whole line again.
    const placed = await items.locator('pre').allTextContents();
    assert.ok(
      placed.every((text) => text.length < 300),
      JSON.stringify(placed.map((t) => t.length)),
    );
    assert.ok((await page.evaluate(() => document.body.textContent.length)) < 50000);
    // Typing while that line is in the box.
    const box = page.getByRole('textbox', { name: 'Command' });
    await box.press('End');
    await box.pressSequentially(' z z');
    await page.waitForFunction(() => document.getElementById('notes').textContent.includes('in all'));
    assert.deepEqual(
      (await page.longTasks()).filter((ms) => ms > 100),
      [],
    );
    assert.deepEqual(page.errors, []);
    await page.close();
    // The overlay view of the same notation.
    const overlay = await openWatched(`${hash}&view=panel`, { width: 800, height: 400 });
    await overlay.waitForFunction(() => performance.getEntriesByName('kazanami-played').length > 0);
    assert.deepEqual(
      (await overlay.longTasks()).filter((ms) => ms > 100),
      [],
    );
    assert.deepEqual(overlay.errors, []);
    await overlay.close();
  });

  test('a command of 500 warnings shows the first 20 as kazanami-cli gives them and counts the rest, no task over 100 ms', async () => {
    const command = 'p '.repeat(500);
    const page = await openWatched('');
    await page.getByRole('textbox', { name: 'Command' }).fill(command);
    await page.keyboard.press('Enter');
    const items = page.getByRole('region', { name: 'Warnings' }).locator('li');
    await items.last().filter({ hasText: 'in all' }).waitFor();
    assert.equal(await items.count(), 21);
    const shown = await items.evaluateAll((all) =>
      all
        .slice(0, -1)
        .map((li) => ({ note: li.querySelector('p').textContent, place: li.querySelector('pre').textContent })),
    );
    assert.deepEqual(shown, cliWarnings(command).slice(0, 20));
    assert.match(await items.last().textContent(), /^… and \d+ more warnings \((\d+) in all\)\.$/);
    assert.deepEqual(
      (await page.longTasks()).filter((ms) => ms > 100),
      [],
    );
    await page.close();
  });

  test('a notation line is read as far as kazanami-cli reads it: 4096 bytes', async () => {
    const line = `5LP${' '.repeat(5000)}2MP`;
    const expected = cli('translate', '--game', 'sf6', line);
    assert.equal(expected.status, 0, expected.stderr);
    const note = /^1:(\d+): note: (.*)$/m.exec(expected.stderr);
    const page = await openPage();
    await page.getByLabel('Notation', { exact: true }).selectOption('sf6');
    await page.getByRole('textbox', { name: 'Command' }).fill(line);
    const translated = page.getByRole('region', { name: 'Translation' }).locator('pre');
    assert.equal(await translated.textContent(), expected.stdout.trim());
    assert.doesNotMatch(await translated.textContent(), /2MP/);
    assert.equal(await noteItems(page).locator('p').first().textContent(), `Column ${note[1]}: ${note[2]}`);
    await page.keyboard.press('Enter');
    assert.equal(await listingText(page), cliMessage(expected.stdout.trim()));
    await page.close();
  });
});
