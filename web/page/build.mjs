#!/usr/bin/env node
// Lays the page out beside a build of the game: copies the page's files into the build folder,
// draws the app icons (PNG, made here with zlib, so no image is kept in the repository) and
// stamps the service worker with a digest of everything it stores, so every new build is a new
// offline copy. Run it after the game's .js/.wasm/.data are in the folder:
//
//   node web/page/build.mjs build/web
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const kPageFiles = ['index.html', 'page.js', 'manifest.webmanifest'];
const kIconSizes = [192, 512];
// The game's files the service worker stores, when the build has them.
const kGameFiles = ['dogwatch.js', 'dogwatch.wasm', 'dogwatch.data',
  'dogwatch-mt.js', 'dogwatch-mt.wasm', 'dogwatch-mt.worker.js', 'dogwatch-mt.data'];

const kCrcTable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An RGBA image (width * height * 4 bytes) as a PNG file.
export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows[y * (width * 4 + 1)] = 0;  // no filter
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4).copy(rows, y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The icon: a paw print on an amber watch face, on the page's night blue (edge to edge, so it
// also fills a round or squircle mask).
const kNight = [0x1b, 0x2a, 0x3a];
const kAmber = [0xf2, 0xb2, 0x33];
const kRim = [0xc9, 0x84, 0x1a];
const kPaw = [0x2b, 0x1d, 0x14];

function iconColourAt(x, y) {
  const d = (cx, cy) => Math.hypot(x - cx, y - cy);
  const inEllipse = (cx, cy, rx, ry) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
  const face = d(0.5, 0.5);
  if (face > 0.41) return kNight;
  const toes = [[0.335, 0.43], [0.432, 0.325], [0.568, 0.325], [0.665, 0.43]];
  if (inEllipse(0.5, 0.61, 0.155, 0.125) || toes.some(([cx, cy]) => d(cx, cy) <= 0.062)) return kPaw;
  return face > 0.37 ? kRim : kAmber;
}

export function drawIcon(size) {
  const kSamples = 4;  // per axis, for smooth edges
  const rgba = new Uint8Array(size * size * 4);
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < kSamples; ++sy) {
        for (let sx = 0; sx < kSamples; ++sx) {
          const c = iconColourAt((px + (sx + 0.5) / kSamples) / size, (py + (sy + 0.5) / kSamples) / size);
          for (let i = 0; i < 3; ++i) sum[i] += c[i];
        }
      }
      const o = (py * size + px) * 4;
      for (let i = 0; i < 3; ++i) rgba[o + i] = Math.round(sum[i] / (kSamples * kSamples));
      rgba[o + 3] = 255;
    }
  }
  return encodePng(size, size, rgba);
}

function main(argv) {
  if (argv.length !== 1) {
    console.error('usage: node web/page/build.mjs BUILD_DIR');
    process.exit(2);
  }
  const out = path.resolve(argv[0]);
  fs.mkdirSync(out, { recursive: true });
  for (const f of kPageFiles) fs.copyFileSync(path.join(here, f), path.join(out, f));
  for (const s of kIconSizes) fs.writeFileSync(path.join(out, `icon-${s}.png`), drawIcon(s));
  const games = kGameFiles.filter((f) => fs.existsSync(path.join(out, f)));
  if (!games.includes('dogwatch.js') && !games.includes('dogwatch-mt.js')) {
    console.warn(`page: no game script in ${out} yet; the page will say it cannot load it`);
  }
  const digest = crypto.createHash('sha256');
  for (const f of [...kPageFiles, ...kIconSizes.map((s) => `icon-${s}.png`), ...games]) {
    digest.update(f + '\0');
    digest.update(fs.readFileSync(path.join(out, f)));
  }
  const version = digest.digest('hex').slice(0, 16);
  const sw = fs.readFileSync(path.join(here, 'sw.js'), 'utf8').replace('@VERSION@', version);
  fs.writeFileSync(path.join(out, 'sw.js'), sw);
  console.log(`page: laid out in ${out} (offline copy ${version}; ${games.join(', ') || 'no game files'})`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
