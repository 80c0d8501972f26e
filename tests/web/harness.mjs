// What the browser tests and the figures script share: the page's folder served on
// 127.0.0.1 by a small static server of their own, and Debian's chromium (the one on PATH)
// driven by playwright-core, headless, with a new empty profile and nothing that reaches out
// to the network.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const root = fileURLToPath(new URL('../..', import.meta.url));
export const siteDir = resolve(process.env.KAZANAMI_SITE ?? join(root, 'build', 'web', 'site'));
export const cliPath = resolve(process.env.KAZANAMI_CLI ?? join(root, 'build', 'native', 'src', 'cli', 'kazanami-cli'));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves `dir` on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(dir = siteDir) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(dir, path.endsWith('/') ? `${path}index.html` : path);
    try {
      if (!file.startsWith(dir) || !statSync(file).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream', 'cache-control': 'no-store' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

function chromiumOnPath() {
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
  if (!found) throw new Error('chromium is not on PATH: run bash tools/setup.sh');
  return found;
}

// A headless chromium with a profile folder of its own, removed again by close().
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'kazanami-chromium-'));
  const asRoot = process.getuid?.() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    chromiumSandbox: !asRoot,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    acceptDownloads: true,
    timeout: 60000,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Watches a page's main thread from now on: stalls() then gives the longest gap between the
// turns of a 10 ms timer and the longest task the browser reported as long (over 50 ms), in
// milliseconds. Either is how long the page could not answer.
export async function watchStalls(page) {
  await page.evaluate(() => {
    const probe = { gap: 0, longTask: 0 };
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      probe.gap = Math.max(probe.gap, now - last);
      last = now;
    }, 10);
    try {
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) probe.longTask = Math.max(probe.longTask, entry.duration);
      }).observe({ entryTypes: ['longtask'] });
    } catch {
      // No long-task timing in this browser: the timer alone.
    }
    window.stallProbe = probe;
  });
  return {
    stalls: () => page.evaluate(() => ({ gap: Math.round(window.stallProbe.gap), longTask: Math.round(window.stallProbe.longTask) })),
  };
}
