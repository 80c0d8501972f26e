// Practice on the page, in Debian's chromium: a reference in the box, an attempt by real key
// events (or a pad's stand-in, or touch events) at ticks the test sets through the page's own
// tick source (kazanamiTestTime), and the verdict the page gives input by input.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { openSite } from './harness.mjs';

let site, server, browser;

before(async () => {
  site = await openSite();
  ({ server, browser } = site);
});
after(async () => site?.close());

async function openPage(url = server.url, { touch = false } = {}) {
  const page = await browser.context.newPage();
  if (touch) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    page.cdp = cdp;
  }
  await page.addInitScript(() => {
    window.kazanamiTestTime = 0;
    window.testPads = [];
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => window.testPads });
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await page.locator('#practice:enabled').waitFor();
  return page;
}

// The first input's time; an event of tick k comes in the middle of it (ticks of `ms`).
const T0 = 20000;
const timeOf = (tick, ms = 16) => T0 + ms * (tick - 1) + (tick > 1 ? 8 : 0);
const setTime = (page, ms) =>
  page.evaluate((t) => {
    window.kazanamiTestTime = t;
  }, ms);
// Two animation frames: the page has read its pads and delivered the ticks due.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const box = (page) => page.getByRole('textbox', { name: 'Command' });
const practiceButton = (page) => page.getByRole('button', { name: 'Practice', exact: true });
const summary = (page) => page.locator('#practice-summary').textContent();
const verdict = (page) => page.getByRole('list', { name: 'Verdict' }).getByRole('listitem').allTextContents();
const status = (page) => page.getByRole('status').textContent();

// Practice on the box's text (with `notation` chosen): the count-in passes (the test's time),
// then the attempt waits for its first input.
async function practise(page, command, notation) {
  if (notation) await page.getByRole('combobox', { name: 'Notation' }).selectOption(notation);
  if (command !== undefined) await box(page).fill(command);
  await setTime(page, 1000);
  await practiceButton(page).click();
  await countIn(page);
}
async function countIn(page) {
  await page.locator('#practice-status', { hasText: '3…' }).waitFor();
  await setTime(page, 1000 + 1500);
  await page.locator('#practice-status', { hasText: 'Go!' }).waitFor();
}

// Real key events, each "+CODE" (down) or "-CODE" (up), at their ticks.
async function keys(page, script, ms = 16) {
  for (const [tick, events] of script) {
    await setTime(page, timeOf(tick, ms));
    for (const e of events.split(' ')) {
      if (e[0] === '+') await page.keyboard.down(e.slice(1));
      else await page.keyboard.up(e.slice(1));
    }
  }
}

// Lets the attempt run to its end (the reference's length and a second) and waits for it.
async function runOut(page) {
  await setTime(page, T0 + 17 * 1000);
  await practiceButton(page).waitFor();
  await page.locator('#practice-status', { hasText: 'Attempt recorded.' }).waitFor();
}

// Lever 2, 3 and 6 three ticks apart from tick 1, then button 1 (U) on tick 10, held to the end.
const QUARTER = '(B1) 2 . 3 . 6 . 6+B';
const EXACT = [
  [1, '+KeyS'],
  [4, '+KeyD'],
  [7, '-KeyS'],
  [10, '+KeyU'],
  [12, '-KeyU -KeyD'],
];

describe('practice', () => {
  const cases = [
    {
      what: 'an exact attempt is all on time',
      script: EXACT,
      summary: '4 of 4 in',
      verdict: [
        'lever 2 at tick 1: on time',
        'lever 3 at tick 4: on time',
        'lever 6 at tick 7: on time',
        'press button 1 at tick 10: on time',
      ],
    },
    {
      what: 'three ticks late at the third input says so there',
      script: [
        [1, '+KeyS'],
        [4, '+KeyD'],
        [10, '-KeyS +KeyU'],
        [12, '-KeyU -KeyD'],
      ],
      summary: '3 of 4 in; lever 6 3 ticks late',
      verdict: [
        'lever 2 at tick 1: on time',
        'lever 3 at tick 4: on time',
        'lever 6 at tick 7: 3 ticks late',
        'press button 1 at tick 10: on time',
      ],
    },
    {
      what: 'a missing press is missed',
      script: [
        [1, '+KeyS'],
        [4, '+KeyD'],
        [7, '-KeyS'],
        [12, '-KeyD'],
      ],
      summary: '3 of 4 in; press button 1 missed',
      verdict: [
        'lever 2 at tick 1: on time',
        'lever 3 at tick 4: on time',
        'lever 6 at tick 7: on time',
        'press button 1 at tick 10: missed',
      ],
    },
    {
      what: 'an extra press is extra',
      script: [
        [1, '+KeyS'],
        [4, '+KeyD'],
        [5, '+KeyI'],
        [6, '-KeyI'],
        [7, '-KeyS'],
        [10, '+KeyU'],
        [12, '-KeyU -KeyD'],
      ],
      summary: '4 of 4 in; 2 extra',
      verdict: [
        'lever 2 at tick 1: on time',
        'lever 3 at tick 4: on time',
        'press button 2 at tick 5: extra',
        'release button 2 at tick 6: extra',
        'lever 6 at tick 7: on time',
        'press button 1 at tick 10: on time',
      ],
    },
    {
      // With sf6 chosen, 2MP then 236LP: lever 3 a tick early and LP two late are within the
      // slack of its windows (the quarter circle's first step lasts any time, LP may come up to
      // 11 frames after the 6), so in.
      what: 'with a game chosen, an attempt within the window is in',
      notation: 'sf6',
      command: '2MP, 236LP',
      script: [
        [1, '+KeyS +KeyI'],
        [5, '-KeyI'],
        [16, '+KeyD'],
        [18, '-KeyS'],
        [20, '+KeyU'],
        [22, '-KeyU'],
        [24, '-KeyD'],
      ],
      summary: '7 of 7 in',
      verdict: [
        'lever 2 at tick 1: on time (in whenever it comes)',
        '2MP at tick 1: on time (in up to 4 early and 2 late)',
        'release MP at tick 5: on time (in up to 4 early and 2 late)',
        'lever 3 at tick 17: 1 tick early, in (in up to 10 early and 0 late)',
        'lever 6 at tick 18: on time (in only on time)',
        '6LP at tick 18: 2 ticks late, in (in up to 0 early and 11 late)',
        'release LP at tick 22: on time (in up to 4 early and 2 late)',
      ],
    },
    {
      what: 'with a game chosen, a press past its window is not in',
      notation: 'sf6',
      command: '2MP, 236LP',
      script: [
        [1, '+KeyS +KeyI'],
        [5, '-KeyI'],
        [17, '+KeyD'],
        [18, '-KeyS'],
        [30, '+KeyU'],
        [32, '-KeyU'],
        [34, '-KeyD'],
      ],
      summary: '5 of 7 in; 6LP 12 ticks late; release LP 10 ticks late',
      verdict: [
        'lever 2 at tick 1: on time (in whenever it comes)',
        '2MP at tick 1: on time (in up to 4 early and 2 late)',
        'release MP at tick 5: on time (in up to 4 early and 2 late)',
        'lever 3 at tick 17: on time (in up to 10 early and 0 late)',
        'lever 6 at tick 18: on time (in only on time)',
        '6LP at tick 18: 12 ticks late (in up to 0 early and 11 late)',
        'release LP at tick 22: 10 ticks late (in up to 4 early and 2 late)',
      ],
    },
    {
      // The clock at 1/60 s: the verdict in its frames.
      what: 'at 60 ticks a second the verdict is in frames',
      rate: '60',
      script: [
        [1, '+KeyS'],
        [4, '+KeyD'],
        [7, '-KeyS'],
        [12, '+KeyU'],
        [14, '-KeyU -KeyD'],
      ],
      summary: '3 of 4 in; press button 1 2 frames late',
      verdict: [
        'lever 2 at frame 1: on time',
        'lever 3 at frame 4: on time',
        'lever 6 at frame 7: on time',
        'press button 1 at frame 10: 2 frames late',
      ],
    },
  ];
  for (const c of cases) {
    test(`real keys at set ticks: ${c.what}`, async () => {
      const page = await openPage();
      if (c.rate) await page.getByRole('combobox', { name: 'Ticks' }).selectOption(c.rate);
      await practise(page, c.command ?? QUARTER, c.notation);
      await keys(page, c.script, c.rate === '60' ? 1000 / 60 : 16);
      await runOut(page);
      assert.equal(await summary(page), c.summary);
      assert.deepEqual(await verdict(page), c.verdict);
      assert.match(
        await page.locator('#practice-view').textContent(),
        c.rate === '60' ? /timed in frames of 1\/60 s/ : /timed in ticks of 16 ms/,
      );
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('R tries again, and Stop before any input records nothing', async () => {
    const page = await openPage();
    await practise(page, QUARTER);
    await keys(page, EXACT);
    await runOut(page);
    await page.locator('body').click({ position: { x: 2, y: 2 } });
    await setTime(page, 1000);
    await page.keyboard.press('KeyR');
    await countIn(page);
    await page.getByRole('button', { name: 'Stop practice' }).click();
    await practiceButton(page).waitFor();
    assert.equal(await page.locator('#practice-status').textContent(), 'Nothing was recorded.');
    assert.equal(await status(page), 'Nothing was recorded.');
    // The box kept the reference: a practice writes nothing there.
    assert.equal(await box(page).inputValue(), QUARTER);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('Play it first plays the reference on the panel, then counts in', async () => {
    const page = await openPage();
    // The choice is in the practice view, which the first practice shows.
    await practise(page, QUARTER);
    await page.getByRole('button', { name: 'Stop practice' }).click();
    await page.getByLabel('Play it first').check();
    await setTime(page, 5000);
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.locator('#practice-status', { hasText: 'Playing the reference…' }).waitFor();
    await page.waitForFunction(() => document.title === 'Kazanami ->-');
    // The reference stops on its tick 12; the count-in follows.
    await setTime(page, 5000 + 16 * 12);
    await page.locator('#practice-status', { hasText: '3…' }).waitFor();
    await setTime(page, 5000 + 16 * 12 + 1500);
    await page.locator('#practice-status', { hasText: 'Go!' }).waitFor();
    await keys(page, EXACT);
    await runOut(page);
    assert.equal(await summary(page), '4 of 4 in');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a hold longer than the recorder's 3 idle seconds does not end the attempt", async () => {
    const page = await openPage();
    await practise(page, '(A0) 6 [250] 6+A');
    await keys(page, [
      [1, '+KeyD'],
      [253, '+KeyH'],
      [255, '-KeyH -KeyD'],
    ]);
    await runOut(page);
    assert.equal(await summary(page), '2 of 2 in');
    await page.close();
  });

  test('no reference: an empty box or a command that fails says why and does not start', async () => {
    const page = await openPage();
    // A practice open before closes.
    await practise(page, QUARTER);
    await page.getByRole('button', { name: 'Stop practice' }).click();
    for (const [command, why] of [
      ['', /^Nothing to practise: the box is empty\./],
      ['(A1 2', /^Nothing to practise: the command cannot be played\. ./],
      ['"Title only"', /^Nothing to practise: the command moves no lever and presses no button\.$/],
    ]) {
      await box(page).fill(command);
      await practiceButton(page).click();
      assert.match(await status(page), why);
      assert.equal(await page.locator('#practice-view').isHidden(), true);
      assert.equal(await page.getByRole('button', { name: 'Stop practice' }).count(), 0);
    }
    // A notation that cannot be read, with a game chosen.
    await page.getByRole('combobox', { name: 'Notation' }).selectOption('sf6');
    await box(page).fill('zz');
    await practiceButton(page).click();
    assert.match(await status(page), /^Nothing to practise: the notation cannot be read \(column \d+\)/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a pad through the stand-in for navigator.getGamepads', async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.testPads = [
        {
          id: 'Test pad',
          index: 0,
          connected: true,
          mapping: 'standard',
          timestamp: 0,
          axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
        },
      ];
    });
    // The bottom face is button 4 (E).
    await practise(page, '(E4) 2 3 6+E');
    for (const [tick, held] of [
      [1, [13]],
      [2, [13, 15]],
      [3, [15, 0]],
      [6, []],
    ]) {
      await setTime(page, timeOf(tick));
      await page.evaluate((held) => {
        const pad = window.testPads[0];
        pad.buttons = pad.buttons.map((_, i) => ({ pressed: held.includes(i), value: 0 }));
      }, held);
      await frames(page);
    }
    await runOut(page);
    assert.equal(await summary(page), '4 of 4 in');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('touch controls: a slide from neutral to down-forward and two buttons together', async () => {
    const page = await openPage(server.url, { touch: true });
    const lever = page.getByRole('img', { name: /^Touch lever/ });
    await lever.waitFor();
    await practise(page, '(B1 C2) 2 3+B+C');
    await lever.scrollIntoViewIfNeeded();
    const b1 = await page.getByRole('button', { name: 'Touch button 1' }).boundingBox();
    const b2 = await page.getByRole('button', { name: 'Touch button 2' }).boundingBox();
    for (const b of [b1, b2]) assert.ok(b.width >= 44 && b.height >= 44, `a button of ${b.width}x${b.height}`);
    const l = await lever.boundingBox();
    const centre = { x: l.x + l.width / 2, y: l.y + l.height / 2 };
    const lp = (dx, dy) => ({ id: 0, x: centre.x + (dx * l.width) / 2, y: centre.y + (dy * l.height) / 2 });
    const at = (b, id) => ({ id, x: b.x + b.width / 2, y: b.y + b.height / 2 });
    const touch = (type, touchPoints) => page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
    // The touch starts at the centre: neutral, no input yet.
    await setTime(page, T0 - 100);
    await touch('touchStart', [lp(0, 0)]);
    await frames(page);
    // Down on tick 1, sliding on to down-forward on tick 2, with both buttons pressed then.
    await setTime(page, timeOf(1));
    await touch('touchMove', [lp(0, 0.9)]);
    await setTime(page, timeOf(2));
    await touch('touchMove', [lp(0.7, 0.7)]);
    await touch('touchStart', [lp(0.7, 0.7), at(b1, 1), at(b2, 2)]);
    await setTime(page, timeOf(5));
    await touch('touchEnd', []);
    await runOut(page);
    assert.equal(await summary(page), '4 of 4 in');
    assert.deepEqual(await verdict(page), [
      'lever 2 at tick 1: on time',
      'lever 3 at tick 2: on time',
      'press button 1 at tick 2: on time',
      'press button 2 at tick 2: on time',
    ]);
    // With a game chosen, its buttons by its names.
    await page.getByRole('combobox', { name: 'Notation' }).selectOption('sf6');
    assert.deepEqual(await page.locator('#touch-controls button').allTextContents(), [
      'LP',
      'MP',
      'HP',
      'LK',
      'MK',
      'HK',
    ]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the last and the best attempt are kept over a reload, which its link opens practising', async () => {
    const page = await openPage();
    // Something that is not the page's own format is ignored, and replaced.
    const command = '(C2) 6 . 3+C';
    await page.evaluate(
      (key) =>
        localStorage.setItem(
          'kazanami.practice',
          JSON.stringify({
            format: 'kazanami-practice-1',
            combos: { x: 1, [key]: { last: { runs: 'none' }, best: { runs: [[1, 12, 0]], end: 5, in: 99 } } },
          }),
        ),
      `62.5\n\n${command}`,
    );
    await practise(page, command);
    assert.equal(await page.locator('#practice-stored').textContent(), 'No attempt kept for this combo yet.');
    await keys(page, [
      [1, '+KeyD'],
      [4, '+KeyS +KeyI'],
      [7, '-KeyS -KeyI -KeyD'],
    ]);
    await runOut(page);
    assert.equal(await summary(page), '3 of 3 in');
    // A worse attempt: the last, not the best.
    await setTime(page, 1000);
    await page.getByRole('button', { name: 'Try again' }).click();
    await countIn(page);
    await keys(page, [
      [1, '+KeyD'],
      [6, '+KeyS +KeyI'],
      [9, '-KeyS -KeyI -KeyD'],
    ]);
    await runOut(page);
    assert.equal(await summary(page), '1 of 3 in; lever 3 2 ticks late; press button 2 2 ticks late');
    const link = await page.getByLabel('Practice link').inputValue();
    assert.equal(link, `${server.url}#c=${encodeURIComponent(command)}&practice=1`);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('kazanami.practice')));
    assert.equal(stored.format, 'kazanami-practice-1');
    assert.deepEqual(Object.keys(stored.combos), [`62.5\n\n${command}`]);
    assert.equal(stored.combos[`62.5\n\n${command}`].best.in, 3);
    await page.close();

    const again = await openPage(link);
    await again.locator('#practice-status', { hasText: '3…' }).waitFor();
    assert.equal(
      await again.locator('#practice-stored').textContent(),
      'Last attempt: 1 of 3 in; lever 3 2 ticks late; press button 2 2 ticks late. Best attempt: 3 of 3 in.',
    );
    await again.getByRole('button', { name: 'Stop practice' }).click();
    await again.getByRole('button', { name: 'Show the best attempt' }).click();
    assert.equal(await summary(again), '3 of 3 in');
    // A practice link opened in the same tab practises its combo.
    await again.evaluate((c) => {
      location.hash = `c=${encodeURIComponent(c)}&practice=1`;
    }, QUARTER);
    await again.locator('#practice-view', { hasText: '4 inputs over 10 ticks' }).waitFor();
    assert.equal(await box(again).inputValue(), QUARTER);
    assert.deepEqual(again.errors, []);
    await again.close();
  });

  test('axe-core finds nothing on the practice view with its verdict and the touch controls', async () => {
    const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
    for (const dark of [false, true]) {
      const page = await openPage(server.url, { touch: true });
      if (dark) await page.emulateMedia({ colorScheme: 'dark' });
      await practise(page, QUARTER);
      await keys(page, [
        [1, '+KeyS'],
        [4, '+KeyD'],
        [5, '+KeyI'],
        [6, '-KeyI'],
        [12, '-KeyS -KeyD'],
      ]);
      await runOut(page);
      await page.addScriptTag({ content: axeSource });
      const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({ id: v.id, nodes: v.nodes.slice(0, 3).map((n) => n.target.join(' ')) }));
      });
      assert.deepEqual(violations, [], dark ? 'dark' : 'light');
      await page.close();
    }
  });
});
