// The WebAssembly core holds several shells in one instance (kz_select_shell), each with a
// player of its own: the same command shows the same pictures on two shells played side by
// side, tick for tick, a capture on a third agrees with them, and a stop or a background on
// one shell leaves the others as they were.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { openSite } from './harness.mjs';

let site;
before(async () => {
  site = await openSite();
});
after(async () => site?.close());

test('two shells in one core play the same command independently', async () => {
  const page = await site.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(site.server.url);
  const seen = await page.evaluate(async () => {
    const { loadCore } = await import('./core.js');
    const command = '"Go" (A1 B2) #FF8000 "x" 6+A [20] 2B 4a 8b';
    const core = await loadCore();
    await core.loadGlyphs(command);
    const m = core.m;
    const on = (shell) => m._kz_select_shell(shell) === 1;
    const picture = () => Array.from(core.rgba()).join();
    const out = { selected: [], differing: [], ticks: 0 };

    out.selected.push(on(0));
    core.play(command);
    out.selected.push(on(1));
    m._kz_start();
    core.play(command);
    out.messages = [core.message];
    on(0);
    out.messages.push(core.message);
    for (let guard = 0; guard < 1000; ++guard) {
      on(0);
      const first = core.deliver(1);
      const playing = core.playing;
      const shown = picture();
      on(1);
      const second = core.deliver(1);
      if (first !== 1 || second !== 1 || shown !== picture()) out.differing.push(out.ticks);
      if (playing !== core.playing) out.differing.push(`playing ${out.ticks}`);
      ++out.ticks;
      if (!playing) break;
    }

    // A capture on a third shell, while the first plays again.
    on(0);
    core.play(command);
    core.deliver(3);
    out.selected.push(on(2));
    m._kz_start();
    out.captured = core.record(command);
    out.captureTotal = core.recordedTotal;
    on(0);
    out.stillPlaying = core.playing;
    out.rest = core.deliver(100000);

    // A stop on one shell, a black background on another.
    on(1);
    core.play(command);
    on(0);
    core.play(command);
    core.stop();
    on(1);
    out.otherPlays = core.playing;
    on(1);
    core.deliver(100000);
    const white = picture();
    out.selected.push(on(3));
    m._kz_panel_fill(0);
    m._kz_start();
    core.play(command);
    core.deliver(100000);
    out.blackDiffers = picture() !== white;
    out.shells = m._kz_shells();
    out.beyond = m._kz_select_shell(9);
    return out;
  });
  assert.deepEqual(seen.selected, [true, true, true, true]);
  assert.equal(seen.messages[0], seen.messages[1]);
  assert.deepEqual(seen.differing, []);
  assert.equal(seen.captured, true);
  assert.equal(seen.ticks, seen.captureTotal);
  assert.equal(seen.stillPlaying, true, 'a capture on another shell leaves this one playing');
  assert.equal(seen.rest + 3, seen.captureTotal);
  assert.equal(seen.otherPlays, true, 'a stop on another shell leaves this one playing');
  assert.equal(seen.blackDiffers, true);
  assert.equal(seen.shells, 4);
  assert.equal(seen.beyond, 0);
  assert.deepEqual(errors, []);
  await page.close();
});
