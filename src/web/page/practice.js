// Practice: the command in the box (or the game's notation, translated) is the reference; the
// page shows its inputs, counts in (playing it first when asked), then records an attempt
// through the recorder (record.js) from the first input until the reference's length and a
// second more, or Stop. The core holds the attempt against the reference input by input
// (kz_practice_*: on time, early or late by so many ticks, missed, extra; in within the slack
// that a chosen game gives). The verdict is a summary line, a list, and a timeline picture
// (practice_timeline.js). The last and the best attempt of each combo are kept in the
// browser's local storage; #…&practice=1 opens the page practising its combo.
import { now, TickClock } from './core.js';
import { drawTimeline, REACH } from './practice_timeline.js';

const STORE = 'kazanami.practice';
const FORMAT = 'kazanami-practice-1';
// The count-in: three beats, then the attempt waits for its first input.
const BEATS = 3;
const BEAT_MS = 500;
// Combos kept in storage, the least recently practised let go first.
const KEPT_COMBOS = 50;
const MAX_RUNS = 4096;

const VERDICTS = ['on time', 'early', 'late', 'missed', 'extra'];

export const practiceLinked = (hash) => /(^#|&)practice=1(&|$)/.test(hash);

function el(tag, props = {}, ...children) {
  const element = Object.assign(document.createElement(tag), props);
  element.append(...children);
  return element;
}

const editable = (target) =>
  target instanceof Element &&
  target.closest('textarea, input, select, [contenteditable]:not([contenteditable="false"])');

// The page's own record of one attempt: runs of [tick, lever, buttons] from tick 1, the tick
// after its last, and its score. Anything else is no attempt.
function validAttempt(a) {
  if (!a || typeof a !== 'object' || !Array.isArray(a.runs) || a.runs.length === 0 || a.runs.length > MAX_RUNS)
    return false;
  let last = 0;
  for (const run of a.runs) {
    if (!Array.isArray(run) || run.length !== 3 || !run.every(Number.isInteger)) return false;
    const [tick, lever, buttons] = run;
    if (tick <= last || lever < 1 || lever > 9 || buttons < 0 || buttons > 1023) return false;
    last = tick;
  }
  return Number.isInteger(a.end) && a.end > last && a.end <= 1e7;
}

function loadStore() {
  try {
    const stored = JSON.parse(localStorage.getItem(STORE));
    if (
      stored &&
      stored.format === FORMAT &&
      stored.combos &&
      typeof stored.combos === 'object' &&
      !Array.isArray(stored.combos)
    )
      return stored;
  } catch {
    // Not JSON: replaced at the next attempt.
  }
  return { format: FORMAT, combos: {} };
}

function saveStore(store) {
  try {
    localStorage.setItem(STORE, JSON.stringify(store));
  } catch {
    // Storage refused (a private window, say): the attempts last as long as the page.
  }
}

// Better: more inputs in, then fewer extra, then fewer ticks off in all.
const better = (a, b) =>
  !b || a.in !== b.in ? !b || a.in > b.in : a.extra !== b.extra ? a.extra < b.extra : a.off < b.off;

export class Practice {
  // core: the page's Core; recorder: its InputRecorder; button: the Practice button; section:
  // the element the practice is shown in; reference(): {command, game, key, link} for the box's
  // text, or {error}; begin(): the page lets go of its playback; show(): it draws the panel and
  // its texts; notice(text); ticksPerSecond(): 62.5 or 60 (the page's Ticks choice).
  constructor({ core, recorder, button, section, reference, begin, show, notice, ticksPerSecond }) {
    Object.assign(this, { core, recorder, button, section, reference, begin, show, notice, ticksPerSecond });
    this.ref = null;
    this.counting = null;
    this.playing = null;
    this.build();
    this.button.addEventListener('click', () => this.press());
    // R tries again while practising: before the recorder's own R (the window's capture comes
    // before the document's), unless R is one of the recorder's keys.
    window.addEventListener('keydown', (e) => this.key(e), true);
    // During the count-in the recorder's keys do nothing else either (Space would press the
    // focused button).
    for (const type of ['keydown', 'keyup']) {
      window.addEventListener(
        type,
        (e) => {
          if ((this.counting || this.playing) && this.recorder.keys[e.code] !== undefined) e.preventDefault();
        },
        true,
      );
    }
  }

  get open() {
    return !this.section.hidden;
  }

  build() {
    const m = this.core.m;
    this.title = el('h2', { id: 'practice-title', textContent: 'Practice' });
    this.about = el('p', { className: 'hint' });
    this.playFirst = el('input', { type: 'checkbox', id: 'practice-play-first' });
    const playFirst = el(
      'label',
      { className: 'check', htmlFor: 'practice-play-first' },
      this.playFirst,
      ' Play it first',
    );
    this.again = el('button', { type: 'button', textContent: 'Try again' });
    this.again.addEventListener('click', () => this.attempt());
    this.close = el('button', { type: 'button', textContent: 'Close practice' });
    this.close.addEventListener('click', () => this.leave());
    this.status = el('p', { className: 'practice-status', id: 'practice-status' });
    this.status.setAttribute('aria-live', 'polite');
    this.summary = el('p', { className: 'practice-summary', id: 'practice-summary' });
    this.canvas = el('canvas', { id: 'practice-timeline', width: m._kz_panel_width(), height: m._kz_panel_height() });
    this.canvas.setAttribute('role', 'img');
    this.canvas.setAttribute('aria-label', 'Timeline');
    const legend = el(
      'p',
      { className: 'hint' },
      "Above: the reference's inputs; below: the attempt's. Green: in; amber: early or late; red: missed; grey: extra; black: not judged (letting go at the end).",
    );
    this.verdict = el('ol', { className: 'practice-verdict' });
    this.verdict.setAttribute('aria-label', 'Verdict');
    this.stored = el('p', { className: 'hint', id: 'practice-stored' });
    this.showBest = el('button', { type: 'button', textContent: 'Show the best attempt', hidden: true });
    this.showBest.addEventListener('click', () => this.showStored('best'));
    this.linkBox = el('input', { type: 'text', readOnly: true, id: 'practice-link' });
    const link = el(
      'div',
      { className: 'field' },
      el('label', { htmlFor: 'practice-link', textContent: 'Practice link' }),
      this.linkBox,
    );
    this.section.setAttribute('aria-labelledby', 'practice-title');
    this.section.replaceChildren(
      this.title,
      this.about,
      el('div', { className: 'tool-row' }, this.again, playFirst, this.close),
      this.status,
      this.summary,
      el('div', { className: 'practice-frame' }, this.canvas),
      legend,
      this.verdict,
      el('div', { className: 'tool-row' }, this.stored, this.showBest),
      link,
    );
  }

  // The Practice button: stops an attempt, else practises the box's text afresh.
  press() {
    if (this.recorder.active && this.recorder.session?.practice) this.recorder.stop();
    else if (this.counting || this.playing) this.stopCountIn('Practice stopped before the attempt.');
    else this.start();
  }

  key(e) {
    if (!this.open || e.repeat || e.ctrlKey || e.altKey || e.metaKey || (e.key ?? '').toLowerCase() !== 'r') return;
    if (editable(e.target) || this.recorder.capturing !== null || this.recorder.keys[e.code] !== undefined) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (this.recorder.active) this.recorder.stop();
    else if (!this.counting && !this.playing) this.attempt();
  }

  // Reads the reference from the box; says why not when it cannot be practised.
  start() {
    if (this.recorder.active) this.recorder.cancel();
    const ref = this.reference();
    if (ref.error) {
      this.refuse(ref.error);
      return false;
    }
    if (!ref.command.trim()) {
      this.refuse("Nothing to practise: the box is empty. Type a command (or the game's notation) first.");
      return false;
    }
    const m = this.core.m;
    this.begin();
    // With a game chosen, the game's windows judge the notation's line that the command translates.
    const notation = ref.game ? ref.key : '';
    const count = this.core.withText(ref.command, (p, n) =>
      this.core.withText(ref.game, (g, gn) =>
        this.core.withText(notation, (l, ln) => m._kz_practice_reference(p, n, g, gn, l, ln)),
      ),
    );
    this.show();
    if (count < 0) {
      const why = this.core.message.split('\r\n').filter(Boolean).join(' ');
      this.refuse(`Nothing to practise: the command cannot be played. ${why}`.trim());
      return false;
    }
    const inputs = this.readInputs(m._kz_practice_reference_inputs(), count);
    if (!inputs.some((i) => !i.closing)) {
      this.refuse('Nothing to practise: the command moves no lever and presses no button.');
      return false;
    }
    const rate = this.ticksPerSecond();
    this.ref = {
      ...ref,
      inputs,
      rate,
      first: m._kz_practice_reference_first(),
      end: m._kz_practice_reference_end(),
      names: Array.from({ length: 10 }, (_, i) => this.core.text(m._kz_practice_button_name(i))),
    };
    this.unit = rate === 60 ? 'frame' : 'tick';
    this.section.hidden = false;
    const judged = this.ref.inputs.filter((i) => !i.closing).length;
    const length = this.ref.end - this.ref.first;
    const clock =
      rate === 60
        ? "frames of 1/60 s (the page's clock at Ticks: 1/60 s)"
        : "ticks of 16 ms (the page's clock, 62.5 a second)";
    const early = m._kz_practice_game_slack(0),
      late = m._kz_practice_game_slack(1);
    const slack = ref.game
      ? `With ${ref.game} chosen, an input is in within the slack of ${ref.game}'s input windows, given with each input; one they do not judge may come ${this.ticks(early)} early or ${late} late.`
      : 'Without a game, an input is in only on time.';
    this.about.textContent = `${judged} input${judged === 1 ? '' : 's'} over ${length} ${this.unit}${length === 1 ? '' : 's'}, timed in ${clock}. ${slack} R or Try again starts another attempt.`;
    this.linkBox.value = ref.link;
    this.showReference();
    this.showStoredSummary();
    this.attempt();
    return true;
  }

  // Says why there is no practice; one that was open closes (R has nothing to try again).
  refuse(text) {
    this.notice(text);
    this.ref = null;
    this.section.hidden = true;
  }

  leave() {
    if (this.recorder.active) this.recorder.cancel();
    this.stopCountIn('');
    this.section.hidden = true;
    this.button.focus();
  }

  readInputs(pointer, count) {
    const table = new Int32Array(this.core.m.HEAPU8.buffer, pointer, count * 7);
    const out = [];
    for (let i = 0; i < count; ++i) {
      const [tick, kind, value, lever, closing, early, late] = table.subarray(7 * i, 7 * i + 7);
      out.push({ tick, kind, value, lever, closing: closing === 1, early, late });
    }
    return out;
  }

  // An input as the verdict names it: "lever 3", "2HP" (the lever and the button's name),
  // "release HP"; a button without a name is "button N" ("press button N").
  label(input) {
    if (input.kind === 0) return `lever ${input.value}`;
    const name = this.ref.names[input.value];
    if (input.kind === 2) return `release ${name || `button ${input.value}`}`;
    return name ? `${input.lever}${name}` : `press button ${input.value}`;
  }

  ticks(n) {
    return `${n} ${this.unit}${n === 1 ? '' : 's'}`;
  }

  // A reference input's slack with a game chosen: " (in up to 4 early and 0 late)"; a side
  // the windows leave open is "any number".
  slackOf(input) {
    if (!this.ref.game || !input) return '';
    if (input.early >= REACH && input.late >= REACH) return ' (in whenever it comes)';
    if (input.early === 0 && input.late === 0) return ' (in only on time)';
    const side = (n) => (n >= REACH ? 'any number' : String(n));
    return ` (in up to ${side(input.early)} early and ${side(input.late)} late)`;
  }

  showReference() {
    this.summary.textContent = '';
    this.verdict.replaceChildren(
      ...this.ref.inputs
        .filter((i) => !i.closing)
        .map((i) =>
          el('li', {
            textContent: `${this.label(i)} at ${this.unit} ${i.tick - this.ref.first + 1}${this.slackOf(i)}`,
          }),
        ),
    );
    drawTimeline(this.canvas, {
      reference: this.ref.inputs,
      attempt: [],
      rows: [],
      shift: 0,
      first: this.ref.first,
      end: this.ref.end,
    });
    this.canvas.setAttribute('aria-label', "Timeline of the reference's inputs");
  }

  // Counts in (after playing the reference, when asked), then records an attempt.
  attempt() {
    if (!this.ref || this.recorder.active || this.counting || this.playing) return;
    if (this.playFirst.checked) {
      this.playReference();
      return;
    }
    this.countIn();
  }

  playReference() {
    this.begin();
    this.core.play(this.ref.command);
    const clock = new TickClock(this.core);
    clock.run();
    this.playing = { clock };
    this.status.textContent = 'Playing the reference…';
    const frame = () => {
      if (!this.playing) return;
      const running = clock.pump();
      this.show();
      if (running) requestAnimationFrame(frame);
      else {
        this.playing = null;
        this.countIn();
      }
    };
    requestAnimationFrame(frame);
  }

  countIn() {
    const startedAt = now();
    this.counting = { beat: -1 };
    this.button.textContent = 'Stop practice';
    const frame = () => {
      if (!this.counting) return;
      const beat = Math.floor((now() - startedAt) / BEAT_MS);
      if (beat >= BEATS) {
        this.counting = null;
        this.record();
        return;
      }
      if (beat !== this.counting.beat) {
        this.counting.beat = beat;
        this.status.textContent = `${BEATS - beat}…`;
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  stopCountIn(text) {
    this.counting = null;
    if (this.playing) {
      this.playing = null;
      this.core.stop();
      this.show();
    }
    this.button.textContent = 'Practice';
    if (text) this.status.textContent = text;
  }

  record() {
    const states = [];
    const limit = this.ref.end - this.ref.first + Math.round(this.ref.rate);
    this.recorder.start({
      practice: true,
      tickMs: 1000 / this.ref.rate,
      limit,
      idleEnds: false,
      button: this.button,
      stopLabel: 'Stop practice',
      idleLabel: 'Practice',
      startNotice: `Practising: go. The attempt is recorded from its first input for ${this.ticks(limit)}, or until Stop practice (or R).`,
      tick: (lever, buttons) => states.push([lever, buttons]),
      done: (command) => this.judge(command ? states : []),
    });
    this.status.textContent = 'Go!';
  }

  // The states of an attempt as runs from tick 1.
  static runsOf(states) {
    const runs = [];
    states.forEach(([lever, buttons], i) => {
      const last = runs.at(-1);
      if (!last || last[1] !== lever || last[2] !== buttons) runs.push([i + 1, lever, buttons]);
    });
    return runs;
  }

  judge(states) {
    this.show();
    const runs = Practice.runsOf(states);
    // Nothing but the idle state is no attempt.
    if (!runs.some(([, lever, buttons]) => lever !== 5 || buttons !== 0)) {
      this.status.textContent = 'Nothing was recorded.';
      this.notice('Nothing was recorded.');
      return;
    }
    const attempt = { runs, end: states.length + 1 };
    const result = this.evaluate(attempt);
    this.render(result);
    this.status.textContent = 'Attempt recorded.';
    this.notice(`Practice: ${result.summary}`);
    this.keep(attempt, result);
    this.showStoredSummary();
  }

  // Judges an attempt against the reference: {rows, attemptInputs, shift, end, summary, in,
  // extra, off}.
  evaluate(attempt) {
    const m = this.core.m;
    const flat = attempt.runs.flat();
    const pointer = m._kz_practice_runs(attempt.runs.length);
    new Int32Array(m.HEAPU8.buffer, pointer, flat.length).set(flat);
    const count = m._kz_practice_judge(attempt.end);
    const table = new Int32Array(m.HEAPU8.buffer, m._kz_practice_rows(), count * 6);
    const rows = [];
    for (let i = 0; i < count; ++i) {
      const [verdict, reference, attemptIndex, offset, inside, tick] = table.subarray(6 * i, 6 * i + 6);
      rows.push({ verdict, reference, attempt: attemptIndex, offset, in: inside === 1, tick });
    }
    const attemptInputs = this.readInputs(m._kz_practice_attempt_inputs(), m._kz_practice_attempt_count());
    const judged = rows.filter((r) => r.reference >= 0);
    const result = {
      rows,
      attemptInputs,
      shift: m._kz_practice_shift(),
      end: attempt.end,
      in: judged.filter((r) => r.in).length,
      extra: rows.length - judged.length,
      off: judged.reduce((sum, r) => sum + Math.abs(r.offset), 0),
    };
    // The count, the first two inputs not in, how many more, and how many extra.
    const notIn = judged.filter((r) => !r.in);
    const parts = [`${result.in} of ${judged.length} in`];
    for (const r of notIn.slice(0, 2)) parts.push(`${this.label(this.inputOf(result, r))} ${this.says(r)}`);
    if (notIn.length > 2) parts.push(`${notIn.length - 2} more not in`);
    if (result.extra) parts.push(`${result.extra} extra`);
    result.summary = parts.join('; ');
    return result;
  }

  inputOf(result, r) {
    return r.reference >= 0 ? this.ref.inputs[r.reference] : result.attemptInputs[r.attempt];
  }

  says(r) {
    if (r.verdict === 0) return 'on time';
    if (r.verdict === 1) return `${this.ticks(-r.offset)} early${r.in ? ', in' : ''}`;
    if (r.verdict === 2) return `${this.ticks(r.offset)} late${r.in ? ', in' : ''}`;
    return VERDICTS[r.verdict];
  }

  // The verdict as a list, the summary line and the timeline.
  render(result) {
    const items = result.rows.map((r) => {
      const item = el('li', {
        className: r.in ? 'in' : r.reference >= 0 ? (r.attempt >= 0 ? 'off' : 'missed') : 'extra',
      });
      const slack = r.reference >= 0 ? this.slackOf(this.ref.inputs[r.reference]) : '';
      item.textContent = `${this.label(this.inputOf(result, r))} at ${this.unit} ${r.tick - this.ref.first + 1}: ${this.says(r)}${slack}`;
      return item;
    });
    this.verdict.replaceChildren(...items);
    this.summary.textContent = result.summary;
    drawTimeline(this.canvas, {
      reference: this.ref.inputs,
      attempt: result.attemptInputs,
      rows: result.rows,
      shift: result.shift,
      first: this.ref.first,
      end: this.ref.end,
    });
    this.canvas.setAttribute('aria-label', `Timeline: ${result.summary}`);
  }

  storeKey() {
    return `${this.ref.rate}\n${this.ref.game}\n${this.ref.key}`;
  }

  // Keeps the attempt as the combo's last, and as its best when it is better.
  keep(attempt, result) {
    const store = loadStore();
    const key = this.storeKey();
    const entry = store.combos[key] && typeof store.combos[key] === 'object' ? store.combos[key] : {};
    const scored = { ...attempt, in: result.in, extra: result.extra, off: result.off, summary: result.summary };
    const best = validAttempt(entry.best) ? entry.best : null;
    delete store.combos[key];
    // Entries that hold no attempt of the page's own format go.
    for (const [other, kept] of Object.entries(store.combos)) {
      if (!kept || typeof kept !== 'object' || !(validAttempt(kept.last) || validAttempt(kept.best)))
        delete store.combos[other];
    }
    store.combos[key] = { last: scored, best: better(scored, best) ? scored : best };
    const keys = Object.keys(store.combos);
    for (const old of keys.slice(0, Math.max(0, keys.length - KEPT_COMBOS))) delete store.combos[old];
    saveStore(store);
  }

  storedEntry() {
    const entry = loadStore().combos[this.storeKey()];
    if (!entry || typeof entry !== 'object') return {};
    return { last: validAttempt(entry.last) ? entry.last : null, best: validAttempt(entry.best) ? entry.best : null };
  }

  showStoredSummary() {
    const { last, best } = this.storedEntry();
    const texts = [];
    // The scores are judged anew from the runs: a stored score is never trusted.
    const scoreOf = (a) => this.evaluate(a).summary;
    if (last) texts.push(`Last attempt: ${scoreOf(last)}.`);
    if (best) texts.push(`Best attempt: ${scoreOf(best)}.`);
    this.stored.textContent = texts.length ? texts.join(' ') : 'No attempt kept for this combo yet.';
    this.showBest.hidden = !best;
  }

  showStored(which) {
    const attempt = this.storedEntry()[which];
    if (!attempt) return;
    const result = this.evaluate(attempt);
    this.render(result);
    this.status.textContent = `The ${which} attempt: ${result.summary}`;
  }
}
