// Recording a combo on the page from the keyboard or a pad, in Debian's chromium: real key
// events and a stand-in for navigator.getGamepads at ticks the test sets through the page's own
// tick source (kazanamiTestTime), the command each gives, and its playback against
// kazanami-cli's steps of that command.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite, runCli } from './harness.mjs';

let site, server, browser;

before(async () => {
  site = await openSite();
  ({ server, browser } = site);
});
after(async () => site?.close());

function cli(...args) {
  const r = runCli(...args);
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
}

// kazanami-cli's steps of a command as "LEVER BUTTONS TICKS" joined by ", ", and the tick of
// the first one.
function cliSteps(command) {
  const rows = cli('sheet', command, '--steps')
    .trim()
    .split('\n')
    .slice(1)
    .map((l) => l.split('\t'));
  return {
    first: rows.length ? Number(rows[0][0]) : 0,
    stop: rows.length ? Number(rows.at(-1)[0]) + Number(rows.at(-1)[1]) : 0,
    steps: rows.map(([, ticks, lever, buttons]) => `${lever} ${buttons} ${ticks}`).join(', '),
  };
}

// The page with its clock held at a time the test sets, and pads that the test makes.
async function openPage() {
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.kazanamiTestTime = 0;
    window.testPads = [];
    Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => window.testPads });
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(server.url);
  await page.getByRole('button', { name: 'Record', exact: true }).and(page.locator(':enabled')).waitFor();
  return page;
}

// The time of the first input; an event of tick k comes in the middle of it.
const T0 = 20000;
const timeOf = (tick) => T0 + 16 * (tick - 1) + (tick > 1 ? 8 : 0);
const setTime = (page, ms) =>
  page.evaluate((t) => {
    window.kazanamiTestTime = t;
  }, ms);
// Two animation frames: the page has read its pads and delivered the ticks due.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

const box = (page) => page.getByRole('textbox', { name: 'Command' });
const status = (page) => page.getByRole('status').textContent();

// Real key events, each "+CODE" (down) or "-CODE" (up), at their ticks: [[tick, '+KeyS -KeyD'], ...].
async function keys(page, script) {
  for (const [tick, events] of script) {
    await setTime(page, timeOf(tick));
    for (const e of events.split(' ')) {
      if (e[0] === '+') await page.keyboard.down(e.slice(1));
      else await page.keyboard.up(e.slice(1));
    }
  }
}

// Ends the recording with the Record button during tick `tick` (so ticks before it are kept).
async function stopAt(page, tick) {
  await setTime(page, timeOf(tick));
  await page.getByRole('button', { name: 'Stop recording' }).click();
  await page.getByRole('button', { name: 'Record', exact: true }).waitFor();
}

// The recorded command plays at once on the page: still playing on the tick before its stop,
// stopped on the stop's tick, which is kazanami-cli's.
async function assertPlaysToStop(page, stop) {
  const started = await page.evaluate(() => window.kazanamiTestTime);
  await page.waitForFunction(() => document.title === 'Kazanami ->-');
  await setTime(page, started + 16 * stop - 1);
  await frames(page);
  assert.equal(await page.title(), 'Kazanami ->-', `still playing before tick ${stop}`);
  await setTime(page, started + 16 * stop);
  await frames(page);
  assert.equal(await page.title(), 'Kazanami');
}

describe('recording', () => {
  // Each: the keys at their ticks, the tick the recording is stopped in, the command, and the
  // steps it plays (lever, buttons held, ticks).
  const cases = [
    {
      what: 'a quarter circle and a press, typed in the command box',
      inBox: true,
      script: [
        [1, '+KeyS'],
        [4, '+KeyD'],
        [6, '-KeyS +KeyU'],
        [10, '-KeyU'],
        [11, '-KeyD'],
      ],
      stop: 20,
      command: '(B1) 2 . 3 3 6+B .. b 5',
      steps: '2 - 3, 3 - 2, 6 1 4, 6 - 1, 5 - 1',
    },
    {
      // Left and right together are neutral, up and down together up; Space is up as W is.
      what: "the lever's SOCD rules",
      script: [
        [1, '+KeyA'],
        [3, '+KeyD'],
        [5, '-KeyA'],
        [7, '+KeyW'],
        [9, '+KeyS'],
        [11, '-KeyW'],
        [13, '+Space'],
        [15, '-Space -KeyS -KeyD'],
      ],
      stop: 17,
      command: '4 4 5 5 6 6 9 .. 3 3 9 9 5',
      steps: '4 - 2, 5 - 2, 6 - 2, 9 - 4, 3 - 2, 9 - 2, 5 - 1',
    },
    {
      // Every button key; two in one tick are joined, a press and a release in one tick too.
      what: 'the button keys',
      script: [
        [1, '+KeyH'],
        [2, '+KeyU +KeyI'],
        [3, '+KeyO -KeyH'],
        [4, '+KeyJ +KeyK +KeyL'],
        [5, '-KeyU -KeyI -KeyO -KeyJ -KeyK -KeyL'],
      ],
      stop: 6,
      command: '(A0 B1 C2 D3 E4 F5 G6) A B+C a+D E+F+G b+c+d+e+f+g',
      steps: '5 0 1, 5 0+1+2 1, 5 1+2+3 1, 5 1+2+3+4+5+6 1, 5 - 1',
    },
    {
      // A tap shorter than a tick still shows for its tick; the recording stopped while held
      // keeps the hold.
      what: 'a tap within one tick, and a hold up to the stop',
      script: [
        [1, '+KeyD'],
        [3, '+KeyJ -KeyJ'],
      ],
      stop: 30,
      command: '(E4) 6 6 6+E e [24]',
      steps: '6 - 2, 6 4 1, 6 - 26',
    },
  ];
  for (const c of cases) {
    test(`keys at set ticks give the command that plays them back: ${c.what}`, async () => {
      const page = await openPage();
      await page.getByRole('button', { name: 'Record', exact: true }).click();
      if (c.inBox) await box(page).focus();
      await keys(page, c.script);
      if (c.inBox) {
        // Enter in the box ends it too; the keys typed nothing there.
        await setTime(page, timeOf(c.stop));
        assert.equal(await box(page).inputValue(), '');
        await box(page).press('Enter');
        await page.getByRole('button', { name: 'Record', exact: true }).waitFor();
      } else {
        await stopAt(page, c.stop);
      }
      assert.equal(await box(page).inputValue(), c.command);
      const expected = cliSteps(c.command);
      assert.equal(expected.steps, c.steps);
      assert.equal(expected.first, c.command.startsWith('(') ? 2 : 1);
      assert.match(await status(page), /^Recorded \d+ ticks?: the command is in the box\.$/);
      assert.equal(
        (await page.getByRole('region', { name: 'Listing' }).textContent()).replace(/\r?\n$/, ''),
        cli('check', c.command).replace(/\n$/, ''),
      );
      await assertPlaysToStop(page, expected.stop);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('with a game chosen, the recording writes its letters as a command, not as notation', async () => {
    const page = await openPage();
    await page.getByRole('combobox', { name: 'Notation' }).selectOption('sf6');
    await page.getByRole('button', { name: 'Record', exact: true }).click();
    // sf6's LP is button 1 (A), HK button 6 (F).
    await keys(page, [
      [1, '+KeyS'],
      [2, '+KeyU'],
      [3, '-KeyU +KeyL'],
      [4, '-KeyL -KeyS'],
    ]);
    await stopAt(page, 6);
    assert.equal(await box(page).inputValue(), '(A1 F6) 2 2+A a+F 5+f');
    assert.equal(await page.getByRole('combobox', { name: 'Notation' }).inputValue(), '');
    assert.equal(
      (await page.getByRole('region', { name: 'Listing' }).textContent()).replace(/\r?\n$/, ''),
      cli('check', '(A1 F6) 2 2+A a+F 5+f').replace(/\n$/, ''),
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('Share and the sheet work on the recorded command at once', async () => {
    const page = await openPage();
    await page.getByRole('button', { name: 'Record', exact: true }).click();
    await keys(page, [
      [1, '+KeyS +KeyU'],
      [3, '-KeyS -KeyU'],
    ]);
    await stopAt(page, 5);
    const command = await box(page).inputValue();
    assert.equal(command, '(B1) 2+B B 5+b');
    await page.getByRole('button', { name: 'Share' }).click();
    await page.getByRole('status').filter({ hasText: 'Link copied' }).waitFor();
    assert.equal(
      await page.evaluate(() => navigator.clipboard.readText()),
      `${server.url}#c=${encodeURIComponent(command)}`,
    );
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download sheet' }).click(),
    ]);
    assert.equal(download.suggestedFilename(), 'kazanami-sheet.png');
    await page.close();
  });

  test('a pad: the d-pad, the stick past its dead zone by angle, and a button remapped', async () => {
    const page = await openPage();
    // The right face presses button 0 from now on (by default it is button 5).
    await page.getByText('Record inputs').click();
    await page.getByLabel('Right face (1)').selectOption({ label: 'Button 0' });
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
    await page.getByRole('button', { name: 'Record', exact: true }).click();
    // [tick, d-pad buttons held, stick x, stick y, face buttons held]
    const script = [
      [1, [13], 0, 0, []], // down
      [3, [13, 15], 0, 0, []], // down and right
      [5, [], 0.5, 0, []], // the stick at the dead zone's edge: neutral
      [7, [], 0.45, 0.3, []], // just past it, down-right
      [9, [], 1, -0.1, []], // right
      [11, [], 0.3, -0.6, []], // up-right
      [13, [], -0.2, -0.9, []], // up
      [15, [], -0.7, -0.7, []], // up-left
      [17, [], -0.9, 0.5, []], // down-left
      [19, [], 0, 0, [0]], // the bottom face: button 4
      [21, [], 0, 0, [1]], // the right face, remapped: button 0
      [23, [], 0, 0, []],
    ];
    for (const [tick, dpad, x, y, face] of script) {
      await setTime(page, timeOf(tick));
      await page.evaluate(
        ({ dpad, x, y, face }) => {
          const pad = window.testPads[0];
          pad.axes = [x, y, 0, 0];
          pad.buttons = pad.buttons.map((_, i) => ({ pressed: dpad.includes(i) || face.includes(i), value: 0 }));
        },
        { dpad, x, y, face },
      );
      await frames(page);
    }
    await stopAt(page, 25);
    const command = await box(page).inputValue();
    assert.equal(command, '(A0 E4) 2 2 3 3 5 5 3 3 6 6 9 9 8 8 7 7 1 1 5+E E A+e A a');
    assert.equal(
      cliSteps(command).steps,
      '2 - 2, 3 - 2, 5 - 2, 3 - 2, 6 - 2, 9 - 2, 8 - 2, 7 - 2, 1 - 2, 5 4 2, 5 0 2, 5 - 1',
    );
    assert.match(await page.locator('#record-inputs').textContent(), /Pads: Test pad\./);
    // The mapping is kept: a new page shows it.
    const again = await openPage();
    assert.equal(await again.getByLabel('Right face (1)').inputValue(), '0');
    await again.getByText('Record inputs').click();
    await again.getByRole('button', { name: 'Reset to defaults' }).click();
    assert.equal(await again.getByLabel('Right face (1)').inputValue(), '5');
    await again.close();
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('three seconds without a change end it, without that idle tail; before the first input it waits', async () => {
    const page = await openPage();
    const record = page.getByRole('button', { name: 'Record', exact: true });
    await record.click();
    // No input for nineteen seconds: still waiting for the first.
    await setTime(page, 1000);
    await frames(page);
    await setTime(page, T0 - 1);
    await frames(page);
    assert.equal(await page.getByRole('button', { name: 'Stop recording' }).count(), 1);
    await keys(page, [
      [1, '+KeyD'],
      [4, '-KeyD'],
    ]);
    // The release on tick 4, then 187 ticks alike: still recording; the 188th (3008 ms) ends it.
    await setTime(page, T0 + 16 * (4 + 187));
    await frames(page);
    assert.equal(await page.getByRole('button', { name: 'Stop recording' }).count(), 1);
    await setTime(page, T0 + 16 * (4 + 188));
    await record.waitFor();
    assert.equal(await box(page).inputValue(), '6 . 5');
    assert.equal(await status(page), 'Recorded 4 ticks, until 3 seconds without a change: the command is in the box.');
    // Held without a change: the hold is the idle tail, one tick is kept.
    await record.click();
    await keys(page, [[1, '+KeyD']]);
    await setTime(page, T0 + 16 * (1 + 188));
    await record.waitFor();
    assert.equal(await box(page).inputValue(), '6');
    await page.keyboard.up('KeyD');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a recording longer than the box plays stops at the last tick that fits', async () => {
    const page = await openPage();
    await page.getByRole('button', { name: 'Record', exact: true }).click();
    // A press or a release every tick: two bytes each after "(A0)".
    const script = [];
    for (let tick = 1; tick <= 530; ++tick) script.push([tick, `${tick % 2 ? '+' : '-'}KeyH`]);
    await keys(page, script);
    await page.getByRole('button', { name: 'Record', exact: true }).waitFor();
    const command = await box(page).inputValue();
    assert.equal(command, `(A0)${' A a'.repeat(254)} A`);
    assert.equal(command.length, 1022);
    assert.equal(
      await status(page),
      'The recording stopped after 509 ticks: a longer command would not fit the 1023 bytes of a line that the command box plays.',
    );
    assert.equal(cliSteps(command).steps.split(', ').length, 509);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('keyboard only: Record by Tab and Enter, and R when the command box has no focus', async () => {
    const page = await openPage();
    await box(page).focus();
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    const focused = () => page.evaluate(() => document.activeElement.textContent);
    assert.equal(await focused(), 'Record');
    await page.keyboard.press('Enter');
    // Its name says what pressing it does; the status says what goes on.
    assert.equal(await focused(), 'Stop recording');
    assert.match(await status(page), /^Recording from the first input on/);
    await keys(page, [
      [1, '+KeyS'],
      [2, '-KeyS +Space'],
      [3, '-Space'],
    ]);
    // Space was the lever, not a press of the focused button.
    await setTime(page, timeOf(4));
    assert.equal(await focused(), 'Stop recording');
    await page.keyboard.press('Enter');
    assert.equal(await focused(), 'Record');
    assert.equal(await box(page).inputValue(), '2 8 5');
    // R, with the focus on the button: starts and stops; nothing pressed between is nothing.
    await page.keyboard.press('KeyR');
    assert.equal(await focused(), 'Stop recording');
    await page.keyboard.press('KeyR');
    assert.equal(await focused(), 'Record');
    assert.equal(await status(page), 'Nothing was recorded.');
    assert.equal(await box(page).inputValue(), '2 8 5');
    // In the command box R is a letter.
    await box(page).focus();
    await page.keyboard.press('End');
    await page.keyboard.press('KeyR');
    assert.equal(await box(page).inputValue(), '2 8 5r');
    assert.equal(await page.getByRole('button', { name: 'Record', exact: true }).count(), 1);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a key changed is shown, drives the recorder and is kept; the defaults come back', async () => {
    const page = await openPage();
    await page.getByText('Record inputs').click();
    const cell = page
      .getByRole('row', { name: /^Button 1 / })
      .getByRole('cell')
      .first();
    assert.equal(await cell.textContent(), 'U');
    assert.equal(await page.getByRole('row', { name: /^Up / }).getByRole('cell').first().textContent(), 'W, Space');
    await page.getByRole('button', { name: 'Change the key for Button 1' }).click();
    await page.keyboard.press('KeyY');
    assert.equal(await cell.textContent(), 'Y');
    await page.getByRole('button', { name: 'Record', exact: true }).click();
    await keys(page, [
      [1, '+KeyY +KeyU'],
      [2, '-KeyY -KeyU'],
    ]);
    await stopAt(page, 3);
    // U is no key of the recorder now: it typed nothing either, the focus being on the button.
    assert.equal(await box(page).inputValue(), '(B1) B b');
    const again = await openPage();
    await again.getByText('Record inputs').click();
    assert.equal(
      await again
        .getByRole('row', { name: /^Button 1 / })
        .getByRole('cell')
        .first()
        .textContent(),
      'Y',
    );
    await again.getByRole('button', { name: 'Reset to defaults' }).click();
    assert.equal(
      await again
        .getByRole('row', { name: /^Button 1 / })
        .getByRole('cell')
        .first()
        .textContent(),
      'U',
    );
    await again.close();
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('bounds', () => {
  // The page's long tasks from its first script on, in milliseconds.
  const watchLongTasks = (page) =>
    page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(Math.round(entry.duration));
      }).observe({ type: 'longtask', buffered: true });
    });
  const longTasks = (page) => page.evaluate(() => window.longTasks);

  test("a burst of 40,000 key events in one tick is that tick's input, with no task over 100 ms", async () => {
    const page = await openPage();
    await watchLongTasks(page);
    await page.reload();
    await page.getByRole('button', { name: 'Record', exact: true }).and(page.locator(':enabled')).waitFor();
    await page.getByRole('button', { name: 'Record', exact: true }).click();
    // H down and up 20,000 times within tick 1, in tasks of 5,000 events (each well under
    // 100 ms of the browser's own dispatching).
    await page.evaluate(async (t0) => {
      const n = 40000;
      for (let b = 0; b < n; b += 5000) {
        for (let i = b; i < b + 5000; ++i) {
          window.kazanamiTestTime = t0 + (15 * i) / n;
          document.dispatchEvent(
            new KeyboardEvent(i % 2 ? 'keyup' : 'keydown', { code: 'KeyH', key: 'h', bubbles: true }),
          );
        }
        await new Promise((r) => setTimeout(r, 0));
      }
    }, T0);
    await setTime(page, timeOf(3));
    await frames(page);
    await stopAt(page, 4);
    // Pressed and let go in tick 1: a press of button 0 for that tick.
    assert.equal(await box(page).inputValue(), '(A0) A a');
    assert.deepEqual(
      (await longTasks(page)).filter((ms) => ms > 100),
      [],
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('200,000 junk key mappings in local storage are refused unread and replaced, with no task over 100 ms', async () => {
    const page = await openPage();
    await page.evaluate(() => {
      const junk = {};
      for (let i = 0; i < 200000; ++i) junk[`K${i}`] = 'up';
      localStorage.setItem('kazanami.record.keys', JSON.stringify(junk));
      localStorage.setItem('kazanami.record.pad', JSON.stringify(Array(300000).fill(1)));
    });
    await watchLongTasks(page);
    await page.reload();
    await page.getByRole('button', { name: 'Record', exact: true }).and(page.locator(':enabled')).waitFor();
    assert.deepEqual(
      (await longTasks(page)).filter((ms) => ms > 100),
      [],
    );
    // The defaults, shown and stored in place of the junk.
    await page.getByText('Record inputs').click();
    assert.equal(await page.getByRole('row', { name: /^Up / }).getByRole('cell').first().textContent(), 'W, Space');
    const stored = await page.evaluate(() => [
      localStorage.getItem('kazanami.record.keys'),
      localStorage.getItem('kazanami.record.pad'),
    ]);
    assert.deepEqual(
      stored.map((text) => JSON.parse(text)),
      [
        {
          KeyW: 'up',
          Space: 'up',
          KeyA: 'left',
          KeyS: 'down',
          KeyD: 'right',
          KeyH: 0,
          KeyU: 1,
          KeyI: 2,
          KeyO: 3,
          KeyJ: 4,
          KeyK: 5,
          KeyL: 6,
        },
        [4, 5, 1, 2, 0, 3, null, 6],
      ],
    );
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
