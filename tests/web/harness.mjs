// What the browser tests and the figures script share: the page's folder served on
// 127.0.0.1 by the page's own static server, and Debian's chromium (the one on PATH)
// driven by playwright-core, headless, with a new empty profile and nothing that reaches out
// to the network.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

// The project's folder (import.meta.dirname is newer than Debian 12's Node.js 18).
export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = resolve(process.env.KAZANAMI_SITE ?? join(root, 'build', 'web', 'site'));
export const cliPath = resolve(process.env.KAZANAMI_CLI ?? join(root, 'build', 'native', 'src', 'cli', 'kazanami-cli'));

// Serves `dir` on 127.0.0.1 at a free port with the page's own server (src/web/serve.py, the
// one tools/web.sh runs: the build's gzip copies, no-cache with ETags); resolves to
// {url, close}.
export function serve(dir = siteDir) {
  const child = spawn('python3', [join(root, 'src', 'web', 'serve.py'), dir, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((done, fail) => {
    let out = '';
    const exited = (code) => fail(new Error(`serve.py stopped (${code})`));
    child.once('exit', exited);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      if (!out.includes('\n')) return;
      child.off('exit', exited);
      const url = out.slice(0, out.indexOf('\n'));
      done({
        url,
        close: () =>
          new Promise((r) => {
            child.once('exit', r);
            child.kill();
          }),
      });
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
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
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

// The page served and a browser for it, for one test file (in its `before`; close() in its
// `after`): pages may use the clipboard.
export async function openSite() {
  const server = await serve();
  const browser = await launch();
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  return {
    server,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// kazanami-cli with `args`: {status, stdout, stderr}.
export function runCli(...args) {
  const r = spawnSync(cliPath, args, { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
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
    stalls: () =>
      page.evaluate(() => ({
        gap: Math.round(window.stallProbe.gap),
        longTask: Math.round(window.stallProbe.longTask),
      })),
  };
}
