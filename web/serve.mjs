#!/usr/bin/env node
// A static file server for the browser edition, with no dependencies: serves one folder on
// localhost. By default every response carries the cross-origin isolation headers that the
// threaded edition needs (SharedArrayBuffer); --no-isolation leaves them out, so the page falls
// back to the edition without threads.
//
//   node web/serve.mjs [FOLDER] [--port N] [--host H] [--no-isolation]
//
// FOLDER defaults to build/web beside this file's parent. Port 0 picks a free one; the address
// is printed as "serving http://HOST:PORT/".
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const kMimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

// Resolves a request path inside root, or null when it would leave it (.., encoded or not).
export function resolveInside(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const full = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  const rel = path.relative(root, full);
  if (rel.startsWith('..') || path.isAbsolute(rel)) return null;
  return full;
}

// Starts a server; resolves to { server, url } once it listens.
export function startServer({ root, port = 8080, host = '127.0.0.1', isolation = true, quiet = true }) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    const headers = { 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' };
    if (isolation) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      headers['Cross-Origin-Resource-Policy'] = 'same-origin';
    }
    const reply = (status, text) => {
      res.writeHead(status, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return reply(405, 'only GET and HEAD');
    const urlPath = (req.url || '/').split('?')[0].split('#')[0];
    let file = resolveInside(root, urlPath);
    if (!file) return reply(403, 'outside the served folder');
    fs.stat(file, (err, st) => {
      if (!err && st.isDirectory()) {
        file = path.join(file, 'index.html');
        st = fs.existsSync(file) ? fs.statSync(file) : null;
      }
      if (err || !st || !st.isFile()) {
        if (!quiet) console.log(`404 ${urlPath}`);
        return reply(404, 'not found: ' + urlPath);
      }
      const type = kMimeTypes[path.extname(file).toLowerCase()] || 'application/octet-stream';
      res.writeHead(200, { ...headers, 'Content-Type': type, 'Content-Length': st.size });
      if (req.method === 'HEAD') return res.end();
      const stream = fs.createReadStream(file);
      stream.on('error', () => res.destroy());
      stream.pipe(res);
      if (!quiet) console.log(`200 ${urlPath}`);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      resolve({ server, url: `http://${host === '0.0.0.0' ? 'localhost' : host}:${actual}/` });
    });
  });
}

function usage(message) {
  if (message) console.error(message);
  console.error('usage: node web/serve.mjs [FOLDER] [--port N] [--host H] [--no-isolation]');
  process.exit(2);
}

async function main(argv) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  let root = path.join(here, '..', 'build', 'web');
  let port = 8080;
  let host = '127.0.0.1';
  let isolation = true;
  for (let i = 0; i < argv.length; ++i) {
    let arg = argv[i];
    let value;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) [arg, value] = [arg.slice(0, eq), arg.slice(eq + 1)];
    const takeValue = () => {
      if (value !== undefined) return value;
      if (i + 1 >= argv.length) usage(`${arg} wants a value`);
      return argv[++i];
    };
    if (arg === '--port') {
      const text = takeValue();
      if (!/^\d+$/.test(text) || Number(text) > 65535) usage(`--port wants a number from 0 to 65535, not '${text}'`);
      port = Number(text);
    } else if (arg === '--host') {
      host = takeValue();
    } else if (arg === '--no-isolation') {
      isolation = false;
    } else if (arg === '--help' || arg === '-h') {
      usage();
    } else if (arg.startsWith('-')) {
      usage(`unknown option '${arg}'`);
    } else {
      root = arg;
    }
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`no index.html in ${path.resolve(root)}: build the browser edition first (./web.sh)`);
    process.exit(2);
  }
  try {
    const { url } = await startServer({ root, port, host, isolation, quiet: false });
    console.log(`serving ${path.resolve(root)} at ${url}${isolation ? '' : ' (without cross-origin isolation)'}`);
  } catch (e) {
    console.error(`cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(2);
  }
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) main(process.argv.slice(2));
