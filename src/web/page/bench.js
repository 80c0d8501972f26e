// Figures of the page's core in this browser (not a test): the work of one tick (deliver it,
// compose, convert, put on a canvas) as percentiles, and a 600-tick playback run by the
// page's TickClock on animation frames, checking that every drawn frame shows the tick that
// elapsed time gives. The result is written to #out and window.figures.
import { loadCore, TickClock } from './core.js';

const out = document.getElementById('out');
const context = document.getElementById('panel').getContext('2d');

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// 600 lever moves, one a tick, so that a skipped tick would show.
const LONG = '"Bench" #FF8000 "go" ' + '2369874123698741'.repeat(38).slice(0, 600);

async function tickWork(core) {
  // performance.now() is coarsened to 0.1 ms here, so each figure is also given as the mean
  // of the whole run, which the coarsening does not blur.
  const times = [],
    steps = [];
  let total = 0;
  for (let round = 0; round < 5; ++round) {
    core.play(LONG);
    while (core.playing) {
      const t0 = performance.now();
      core.deliver(1);
      const t1 = performance.now();
      context.putImageData(core.imageData(), 0, 0);
      const t2 = performance.now();
      times.push(t2 - t0);
      steps.push(t1 - t0);
      total += t2 - t0;
    }
  }
  times.sort((a, b) => a - b);
  steps.sort((a, b) => a - b);
  return {
    ticks: times.length,
    meanMs: total / times.length,
    p50: percentile(times, 0.5),
    p99: percentile(times, 0.99),
    max: times[times.length - 1],
    stepAndComposeP99: percentile(steps, 0.99),
  };
}

function clockRun(core) {
  return new Promise((resolve) => {
    const clock = new TickClock(core);
    const frames = [];
    core.play(LONG);
    clock.run();
    const frame = () => {
      const now = performance.now();
      clock.pump(now);
      context.putImageData(core.imageData(), 0, 0);
      frames.push({ due: Math.floor((now - clock.start) / 16), done: clock.done });
      if (clock.running) requestAnimationFrame(frame);
      else resolve(frames);
    };
    requestAnimationFrame(frame);
  });
}

async function main() {
  const core = await loadCore();
  await core.loadGlyphs(LONG);
  const work = await tickWork(core);
  const frames = await clockRun(core);
  // Each drawn frame must show the tick that elapsed time gives (up to the stop's tick).
  let mismatched = 0;
  let previousDone = 0;
  let largestStep = 0;
  for (const f of frames) {
    if (f.done !== f.due && f.done < frames.at(-1).done) ++mismatched;
    largestStep = Math.max(largestStep, f.done - previousDone);
    previousDone = f.done;
  }
  window.figures = {
    tickWork: work,
    clock: {
      frames: frames.length,
      ticks: previousDone,
      framesNotAtElapsedTick: mismatched,
      largestStepTicks: largestStep,
    },
  };
  out.textContent = JSON.stringify(window.figures, null, 2);
}

main();
