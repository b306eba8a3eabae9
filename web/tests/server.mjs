// A static server for the site folder on 127.0.0.1, for the browser tests and for
// `scripts/run.sh --web`. It sends the headers docs/web.md asks of a host (the page's
// Content-Security-Policy, nosniff, the WebAssembly type) or, with headers: 'none', only a
// Content-Type guessed as a careless host would, so that a test can open the page from either.
// As a command: node web/tests/server.mjs SITE [PORT] prints the address and serves until killed.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

// The same policy as the page's <meta>, plus what only a header can say: no framing.
export const contentSecurityPolicy =
  "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "connect-src 'self'; worker-src 'self'; img-src 'self' data:; manifest-src 'self'; " +
  "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

export const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// What a host that knows nothing of the page sends: the common types, and a generic one for the
// rest (a JavaScript type for .mjs too, which no module script loads without).
const carelessTypes = {
  '.html': 'text/html',
  '.js': 'application/javascript',
  '.mjs': 'application/javascript',
  '.css': 'text/css',
};

export function headersFor(path, mode = 'safe') {
  const extension = extname(path).toLowerCase();
  if (mode === 'none') return { 'Content-Type': carelessTypes[extension] ?? 'application/octet-stream' };
  return {
    'Content-Type': contentTypes[extension] ?? 'application/octet-stream',
    'Content-Security-Policy': contentSecurityPolicy,
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
    // Every file is checked with the host at each load; the service worker keeps the offline copy.
    'Cache-Control': 'no-cache',
  };
}

// Serves root (changeable later with setRoot, as a host deploys a new build) and returns
// { url, setRoot, close }. Options: headers 'safe' or 'none'; port (0 picks a free one).
export async function serve(root, { headers = 'safe', port = 0 } = {}) {
  let base = resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://localhost');
      let path = normalize(join(base, decodeURIComponent(url.pathname)));
      if (path !== base && !path.startsWith(base + sep)) throw new Error('outside the site');
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      const body = await readFile(path);
      response.writeHead(200, { ...headersFor(path, headers), 'Content-Length': body.length });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end('Not found\n');
    }
  });
  // Keep-alive sockets would hold close() up until they time out.
  server.keepAliveTimeout = 100;
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    setRoot(newRoot) {
      base = resolve(newRoot);
    },
    close() {
      server.closeAllConnections();
      return new Promise((done) => server.close(done));
    },
  };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, port] = process.argv.slice(2);
  if (!site) {
    console.error('usage: node server.mjs SITE [PORT]');
    process.exit(2);
  }
  const { url } = await serve(site, { port: Number(port ?? 0) });
  console.log(url);
}
