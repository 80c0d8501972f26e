// The practice's timeline picture, in the panel's pixel style: whole pixels on white, no
// smoothing, shown enlarged as the panel is. The reference's inputs are marked above the middle,
// the attempt's below it, each kind of input in a row of its own (the lever outermost, then
// presses, then releases); a matched pair is joined across the middle, and the ticks between
// them are a bar on it; with a game chosen, each reference input's slack is a faint band beside
// its mark, from the earliest tick it is in to the latest. Colours: in green, early or late
// amber, missed red, extra grey.
const COLOURS = {
  band: '#9fd4a8',
  plain: '#000000',
  in: '#1a8f2a',
  off: '#c77800',
  missed: '#c62828',
  extra: '#808080',
  axis: '#c8c8c8',
  tick: '#e4e4e4',
};
// The core's reach (kMatchReach): a slack this large is a side the game's windows leave open.
export const REACH = 30;
const MARGIN = 5;
const MARK = 5;

// Pixel lines, one square at a time (Bresenham's): no anti-aliasing.
function line(ctx, x0, y0, x1, y1) {
  const dx = Math.abs(x1 - x0),
    dy = -Math.abs(y1 - y0);
  const sx = x0 < x1 ? 1 : -1,
    sy = y0 < y1 ? 1 : -1;
  let err = dx + dy;
  for (;;) {
    ctx.fillRect(x0, y0, 1, 1);
    if (x0 === x1 && y0 === y1) return;
    const e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A lever step is a filled square with a notch towards its direction, a press a filled
// diamond, a release a hollow square.
function mark(ctx, x, y, input) {
  const h = MARK >> 1;
  if (input.kind === 1) {
    for (let r = 0; r <= h; ++r)
      (ctx.fillRect(x - r, y - h + r, 2 * r + 1, 1), ctx.fillRect(x - r, y + h - r, 2 * r + 1, 1));
  } else if (input.kind === 2) {
    ctx.fillRect(x - h, y - h, MARK, 1);
    ctx.fillRect(x - h, y + h, MARK, 1);
    ctx.fillRect(x - h, y - h, 1, MARK);
    ctx.fillRect(x + h, y - h, 1, MARK);
  } else {
    ctx.fillRect(x - h, y - h, MARK, MARK);
    const d = input.value - 1;
    const dx = (d % 3) - 1,
      dy = 1 - Math.floor(d / 3);
    if (dx || dy) ctx.fillRect(x + dx * (h + 1), y + dy * (h + 1), 1, 1);
  }
}

// From two ticks before the reference's first input or the attempt's (laid over it), whichever
// is earlier, to two after the reference's end or the attempt's last input, whichever is later.
export function drawTimeline(canvas, { reference, attempt, rows, shift, first, end }) {
  const ctx = canvas.getContext('2d');
  const { width, height } = canvas;
  ctx.imageSmoothingEnabled = false;
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, width, height);
  const from = Math.min(first, ...attempt.map((a) => a.tick + shift)) - 2;
  const to = Math.max(end, ...attempt.map((a) => a.tick + shift), from + 1) + 2;
  const span = width - 2 * MARGIN - 1;
  const x = (tick) => MARGIN + Math.round(((tick - from) * span) / (to - from));
  const middle = height >> 1;
  const refY = (input) => MARGIN + 2 + 8 * input.kind;
  const attY = (input) => height - MARGIN - 3 - 8 * input.kind;
  // Every tick a faint stroke on the middle line where there is room for it.
  ctx.fillStyle = COLOURS.axis;
  ctx.fillRect(MARGIN, middle, span + 1, 1);
  if (span / (to - from) >= 3) {
    ctx.fillStyle = COLOURS.tick;
    for (let t = from; t <= to; ++t) ctx.fillRect(x(t), middle - 2, 1, 2);
  }
  const colourOf = new Map();
  const attemptColour = new Map();
  for (const r of rows) {
    const colour = r.in ? COLOURS.in : r.verdict === 3 ? COLOURS.missed : r.verdict === 4 ? COLOURS.extra : COLOURS.off;
    if (r.reference >= 0) colourOf.set(r.reference, colour);
    if (r.attempt >= 0) attemptColour.set(r.attempt, colour);
    if (r.reference < 0 || r.attempt < 0) continue;
    const rx = x(reference[r.reference].tick),
      ax = x(attempt[r.attempt].tick + shift);
    ctx.fillStyle = colour;
    line(ctx, rx, refY(reference[r.reference]) + 3, rx, middle - 3);
    line(ctx, rx, middle - 3, ax, middle + 3);
    line(ctx, ax, middle + 3, ax, attY(attempt[r.attempt]) - 3);
    // The gap: a bar along the middle from the reference's tick to the attempt's.
    if (rx !== ax) ctx.fillRect(Math.min(rx, ax), middle - 1, Math.abs(ax - rx) + 1, 3);
  }
  ctx.fillStyle = COLOURS.band;
  for (const input of reference) {
    // None, or one the windows leave open on both sides: no band.
    if (input.closing || !(input.early || input.late) || (input.early >= REACH && input.late >= REACH)) continue;
    const left = x(Math.max(from, input.tick - input.early)),
      right = x(Math.min(to, input.tick + input.late));
    ctx.fillRect(left, refY(input) + 3, right - left + 1, 1);
  }
  reference.forEach((input, i) => {
    if (input.closing) return;
    ctx.fillStyle = colourOf.get(i) ?? COLOURS.plain;
    mark(ctx, x(input.tick), refY(input), input);
    // A missed input is crossed out under its mark.
    if (colourOf.get(i) === COLOURS.missed) {
      const cx = x(input.tick),
        cy = middle - 5;
      line(ctx, cx - 2, cy - 2, cx + 2, cy + 2);
      line(ctx, cx - 2, cy + 2, cx + 2, cy - 2);
    }
  });
  attempt.forEach((input, i) => {
    ctx.fillStyle = attemptColour.get(i) ?? COLOURS.plain;
    mark(ctx, x(input.tick + shift), attY(input), input);
  });
}
