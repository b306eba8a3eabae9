// Serves a site folder on 127.0.0.1, as scripts/run.sh --web does and as the browser tests do
// (web/tests/browsers.mjs): each file with its type, nothing outside the folder, no listing.
// Run as a program, node serve.mjs FOLDER [PORT] serves FOLDER on PORT (8000, or a free port when
// that one is taken) and prints the address.
import {readFileSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

import {hostHeaders} from './host-headers.mjs';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
    '.qvl': 'application/octet-stream',
};

// Serves folder on 127.0.0.1, on port (0: a free one), with no caching. extra maps a path to
// [type, body] for a page a test makes of its own, or to a folder served below that path (a path
// ending in '/'); headers(path) gives more headers for an answer (by default those a host is asked
// to send, host-headers.mjs). Resolves to {url, close()}.
export function serve(folder, {port = 0, extra = {}, headers = hostHeaders} = {}) {
    const root = resolve(folder);
    const answer = (response, status, head, body) => {
        response.writeHead(status, {'Cache-Control': 'no-store', ...head});
        response.end(body);
    };
    const server = createServer((request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        } catch {
            return answer(response, 400, {'Content-Type': 'text/plain'}, 'bad request');
        }
        if (Array.isArray(extra[path]))
            return answer(response, 200, {'Content-Type': extra[path][0], ...headers(path)},
                          extra[path][1]);
        let base = root, rest = path;
        for (const [prefix, target] of Object.entries(extra))
            if (prefix.endsWith('/') && typeof target === 'string' && path.startsWith(prefix)) {
                base = resolve(target);
                rest = path.slice(prefix.length - 1);
            }
        const file = normalize(join(base, rest.endsWith('/') ? `${rest}index.html` : rest));
        try {
            if (!file.startsWith(base + sep) || !statSync(file).isFile())
                throw new Error('not served');
            answer(response, 200, {
                'Content-Type': types[extname(file)] || 'application/octet-stream',
                ...headers(path),
            }, readFileSync(file));
        } catch {
            answer(response, 404, {'Content-Type': 'text/plain'}, 'not found');
        }
    });
    return new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', () => done({
            url: `http://127.0.0.1:${server.address().port}/`,
            close: () => new Promise(closed => {
                server.closeAllConnections();
                server.close(closed);
            }),
        }));
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [folder, port = '8000'] = process.argv.slice(2);
    if (!folder || !statSync(folder, {throwIfNoEntry: false})?.isDirectory()) {
        console.error('usage: node serve.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const site = await serve(folder, {port: Number(port)}).catch(error => {
        if (error.code !== 'EADDRINUSE')
            throw error;
        return serve(folder);
    });
    console.log(`Quorvel info is served at ${site.url} (Ctrl-C ends it)`);
}
