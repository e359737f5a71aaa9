// The desktop game's figures that stand beside the browser edition's, measured in the same run:
// the game's program compressed with gzip, start to first drawn frame and the peak memory of a
// windowed run that enters a mission (1280x720, Mesa's llvmpipe under a private Xvfb), and the
// renderer benchmark's mission frame at 1280x720.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const kToTitle = 'pref FirstCheck = "No"\npref ChoiceDog = 1\n';
// The first frame is on the screen once the console has stepped one; the screenshot's file is
// written then, and its time is the first frame's.
const kPlay = (shot) =>
  `frames 1\nscreenshot ${shot}\nwait 1.6\ntap M1StartBtn\nwait 12\nscene\nframes 120\n`;

// Runs the game under a private X server; python's getrusage reads the peak memory of the game
// alone (the X server is not its child).
function runWindowed(root, game, args) {
  const measure = 'import resource, subprocess, sys\n' +
    'r = subprocess.run(sys.argv[1:], capture_output=True, text=True)\n' +
    'sys.stdout.write(r.stdout)\n' +
    'print("maxrss_kb", resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n' +
    'sys.exit(r.returncode)\n';
  const withDisplay = path.join(root, 'tests/engine/render/with_display.sh');
  return spawnSync('sh', [withDisplay, 'python3', '-c', measure, game, ...args], {
    encoding: 'utf8',
    env: { ...process.env, XVFB_SCREEN: '1280x720x24' },
  });
}

function startAndMemory(root, game, runs) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'dogwatch-bench-'));
  try {
    const profile = path.join(scratch, 'profile.db');
    const shot = path.join(scratch, 'first.png');
    fs.writeFileSync(path.join(scratch, 'title.script'), kToTitle);
    fs.writeFileSync(path.join(scratch, 'play.script'), kPlay(shot));
    const common = ['--seed', '11', '--profile', profile];
    execFileSync(game, ['--headless', ...common, '--script', path.join(scratch, 'title.script')], { stdio: 'ignore' });
    const starts = [];
    let peakKb = 0;
    for (let i = 0; i < runs; ++i) {
      fs.rmSync(shot, { force: true });
      const startedAt = Date.now();
      const r = runWindowed(root, game, ['--window', '1280x720', ...common, '--script', path.join(scratch, 'play.script')]);
      if (r.status !== 0 || !r.stdout.includes('scene Play') || !fs.existsSync(shot)) {
        throw new Error(`the desktop game did not reach the mission (status ${r.status}): ${r.stdout}${r.stderr}`);
      }
      starts.push(fs.statSync(shot).mtimeMs - startedAt);
      const kb = /maxrss_kb (\d+)/.exec(r.stdout);
      if (kb) peakKb = Math.max(peakKb, Number(kb[1]));
    }
    return { starts, peakMb: peakKb / 1024 };
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

function missionFrameMs(root, desktop) {
  const bench = path.join(desktop, 'bench/render/bench_render');
  if (!fs.existsSync(bench)) return null;
  const out = execFileSync('sh', [path.join(root, 'tests/engine/render/with_display.sh'), bench,
    '--benchmark_filter=^BM_MissionFrame/1280/720/', '--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const json = JSON.parse(out.slice(out.indexOf('{')));
  const median = json.benchmarks.find((b) => b.aggregate_name === 'median');
  return median ? median.real_time : null;
}

// Reports the desktop's figures through `report(name, value, unit, goal)`; a desktop build that
// is missing gets one line saying how to make it.
export function desktopFigures(root, desktop, runs, report, median) {
  const game = path.join(desktop, 'dogwatch');
  if (!fs.existsSync(game)) {
    console.log(`(no desktop figures: ${game} is missing; ./test.sh builds it)`);
    return;
  }
  report('Desktop_ProgramGzip', zlib.gzipSync(fs.readFileSync(game), { level: 9 }).length / 2 ** 20, 'MB');
  const { starts, peakMb } = startAndMemory(root, game, runs);
  report('Desktop_FirstFrame', median(starts) / 1000, 's');
  report('Desktop_MissionFrame1280x720', missionFrameMs(root, desktop), 'ms');
  report('Desktop_PeakResident', peakMb, 'MB');
}
