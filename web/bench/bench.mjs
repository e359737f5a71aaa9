#!/usr/bin/env node
// The browser edition's figures, in headless Chromium under SwiftShader:
//
//   node web/bench/bench.mjs BUILD_DIR [--runs N]
//
// - the download of each edition (the page's files and the edition's own), compressed with gzip;
// - start to first drawn frame, from a fresh browser profile (median of N runs);
// - a drawn mission frame at 1280x720 (the engine's own frames, Module._dw_bench_frames);
// - the longest frame of the page while a mission loads in slices (the edition without threads);
// - the tab's memory: the wasm memory and the peak JavaScript heap (CDP Performance.getMetrics).
//
// One line a figure: name, value, unit, goal and the value's ratio to it (below 1 is within).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { checkBuild, launch, startServers, openGame, consoleLines } from '../tests/browser.mjs';

const kPageFiles = ['index.html', 'page.js', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const kEditions = {
  threads: { files: ['dogwatch-mt.js', 'dogwatch-mt.wasm', 'dogwatch-mt.worker.js', 'dogwatch-mt.data'], server: 'isolated' },
  plain: { files: ['dogwatch.js', 'dogwatch.wasm', 'dogwatch.data'], server: 'plain' },
};
const kToTitle = 'pref FirstCheck = "No"\npref ChoiceDog = 1\nwait 1.6\n';
const kEnterMission = kToTitle + 'tap M1StartBtn\nframes 3\nscene\nwait 12\n';
const kMissionFrames = 120;

function report(name, value, unit, goal) {
  const fmt = (v) => (v === null || v === undefined || Number.isNaN(v) ? '-' : Number(v.toPrecision(4)).toString());
  const goalText = goal ? `${fmt(goal)} ${unit}` : '-';
  const ratio = goal && value !== null ? (value / goal).toFixed(2) : '-';
  console.log(`${name.padEnd(40)} ${fmt(value).padStart(9)} ${unit.padEnd(2)} ${goalText.padStart(14)} ${ratio.padStart(8)}`);
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
}

function gzipSize(build, files) {
  let total = 0;
  for (const f of files) {
    const file = path.join(build, f);
    if (fs.existsSync(file)) total += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return total;
}

async function firstFrameMs(browser, url) {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, serviceWorkers: 'block' });
  try {
    const page = await openGame(context, url);
    // From the start of the navigation (the page's time origin) to the first drawn frame, as
    // the page saw it settle.
    return await page.evaluate(() => window.dogwatch.ready.then(() => window.dogwatch.firstFrameAt));
  } finally {
    await context.close();
  }
}

async function memory(page, cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => {
    const M = window.Module;
    const buffer = (M.wasmMemory && M.wasmMemory.buffer) || (M.HEAP8 && M.HEAP8.buffer);
    return buffer ? buffer.byteLength : null;
  });
  return { js: m.JSHeapTotalSize ?? null, wasm };
}

async function missionFigures(browser, url, edition) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block' });
  try {
    const page = await openGame(context, url);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    let peakJs = 0;
    const sample = async () => {
      const m = await memory(page, cdp);
      peakJs = Math.max(peakJs, m.js ?? 0);
      return m;
    };
    await sample();
    const entered = await consoleLines(page, kEnterMission);
    if (!entered.includes('scene Play')) throw new Error(`the mission did not start: ${entered}`);
    await sample();
    const frameMs = await page.evaluate((n) => window.Module._dw_bench_frames(n), kMissionFrames);
    const m = await sample();
    report(`Web_MissionFrame1280x720/${edition}`, frameMs, 'ms', 25);
    report(`Web_WasmMemory/${edition}`, m.wasm === null ? null : m.wasm / 2 ** 20, 'MB');
    report(`Web_JsHeapPeak/${edition}`, peakJs / 2 ** 20, 'MB');
  } finally {
    await context.close();
  }
}

// The mission launched from the board, then left to the page's own frames: the longest gap
// between two animation frames until "Play" is up, and how long the load took.
async function slicedLoad(browser, url) {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, serviceWorkers: 'block' });
  try {
    const page = await openGame(context, url);
    await consoleLines(page, kToTitle);
    const result = await page.evaluate(async () => {
      let longest = 0;
      let last = performance.now();
      let watching = true;
      const tick = (t) => {
        longest = Math.max(longest, t - last);
        last = t;
        if (watching) requestAnimationFrame(tick);
      };
      requestAnimationFrame((t) => {
        last = t;
        requestAnimationFrame(tick);
      });
      const start = performance.now();
      // Two fixed frames for the tap; the load itself runs on the page's frames.
      await window.dogwatch.console('tap M1StartBtn\n');
      for (;;) {
        await new Promise((r) => setTimeout(r, 50));
        const answer = await window.dogwatch.console('scene\n');
        if (answer.includes('scene Play')) break;
        if (performance.now() - start > 60000) throw new Error('the mission did not load within 60 s');
      }
      watching = false;
      return { longest, loadMs: performance.now() - start };
    });
    report('Web_SlicedLoadLongestFrame/plain', result.longest, 'ms', 100);
    report('Web_SlicedLoadTime/plain', result.loadMs / 1000, 's');
  } finally {
    await context.close();
  }
}

async function main(argv) {
  let build = null;
  let runs = 3;
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--runs' && i + 1 < argv.length && /^[1-9]\d*$/.test(argv[i + 1])) runs = Number(argv[++i]);
    else if (!argv[i].startsWith('-') && build === null) build = argv[i];
    else {
      console.error('usage: node web/bench/bench.mjs BUILD_DIR [--runs N]');
      process.exit(2);
    }
  }
  if (build === null) {
    console.error('usage: node web/bench/bench.mjs BUILD_DIR [--runs N]');
    process.exit(2);
  }
  checkBuild(build);
  const editions = Object.entries(kEditions).filter(([, e]) => fs.existsSync(path.join(build, e.files[0])));
  console.log(`${'benchmark'.padEnd(40)} ${'value'.padStart(9)} ${''.padEnd(2)} ${'goal'.padStart(14)} ${'ratio'.padStart(8)}`);
  for (const [name, e] of editions) {
    report(`Web_DownloadGzip/${name}`, gzipSize(build, [...kPageFiles, ...e.files]) / 2 ** 20, 'MB', 4);
  }
  const servers = await startServers(build);
  const browser = await launch();
  let failed = false;
  const attempt = async (what, fn) => {
    try {
      await fn();
    } catch (e) {
      failed = true;
      console.error(`${what} failed: ${e.message}`);
    }
  };
  try {
    for (const [name, e] of editions) {
      await attempt(`first frame (${name})`, async () => {
        const times = [];
        for (let i = 0; i < runs; ++i) times.push(await firstFrameMs(browser, servers[e.server]));
        report(`Web_FirstFrame/${name}`, median(times) / 1000, 's', 2);
      });
    }
    for (const [name, e] of editions) {
      await attempt(`mission frame (${name})`, () => missionFigures(browser, servers[e.server] + '?console&seed=11', name));
    }
    if (editions.some(([name]) => name === 'plain')) {
      await attempt('sliced load', () => slicedLoad(browser, servers.plain + '?seed=11'));
    }
  } finally {
    await browser.close();
    await servers.close();
  }
  process.exit(failed ? 1 : 0);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
