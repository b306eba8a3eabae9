// The page's tests' way into Debian's browsers, until the shared harness lands: the site folder
// served on 127.0.0.1, and Chromium and Firefox ESR headless through puppeteer-core, each with its
// profile in a temporary folder of its own.

import {after, before, describe} from 'node:test';
import {createRequire} from 'node:module';
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, rmSync, statSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
export const SiteFolder =
    resolve(process.env.QUORVEL_WEB_SITE || join(here, '..', '..', 'build-web', 'site'));
const require =
    createRequire(process.env.QUORVEL_WEB_NODE_MODULES
                      ? join(resolve(process.env.QUORVEL_WEB_NODE_MODULES), 'x.js')
                      : import.meta.url);
const puppeteer = require('puppeteer-core');

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.json': 'application/json',
};

// Serves a folder; extra maps a path to [type, body] for pages a test makes of its own.
export function Serve(folder, extra = {})
{
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        if (extra[path]) {
            response.writeHead(200, {'Content-Type': extra[path][0]});
            response.end(extra[path][1]);
            return;
        }
        const file = normalize(join(folder, path === '/' ? 'index.html' : path));
        try {
            if (!file.startsWith(folder + sep) || !statSync(file).isFile())
                throw new Error('outside');
            response.writeHead(200, {
                'Content-Type': Types[extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-store',
            });
            response.end(readFileSync(file));
        } catch {
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
        }
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve({
        Url: `http://127.0.0.1:${server.address().port}/`,
        Close: () => new Promise(done => {
            server.closeAllConnections();
            server.close(done);
        }),
    })));
}

function Launch(name, home, options)
{
    const env = {...process.env, HOME: home, TMPDIR: home, XDG_CONFIG_HOME: join(home, 'config'),
                 XDG_CACHE_HOME: join(home, 'cache'), XDG_DATA_HOME: join(home, 'data'),
                 XDG_RUNTIME_DIR: home};
    const timeout = 60000;
    if (name === 'chromium') {
        const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--font-render-hinting=none',
                      '--autoplay-policy=no-user-gesture-required'];
        if (process.getuid && process.getuid() === 0)
            args.push('--no-sandbox');
        return puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args, env,
                                 timeout, protocolTimeout: timeout, ...options});
    }
    return puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
                             headless: true, env, timeout, protocolTimeout: timeout,
                             extraPrefsFirefox: {'media.autoplay.default': 0}, ...options});
}

export const Browsers = (process.env.QUORVEL_WEB_BROWSERS || 'chromium,firefox').split(',');

// Runs the suite once in each browser, one browser per suite: body(context) registers the tests,
// which find the browser and the served site in context.
export function InEachBrowser(title, body, {extra = {}, options = {}} = {})
{
    for (const name of Browsers) {
        describe(`${title} (${name})`, {timeout: 300000}, () => {
            const context = {Name: name, Firefox: name === 'firefox'};
            let home;
            before(async () => {
                home = mkdtempSync(join(tmpdir(), `quorvel-${name}-`));
                context.Site = await Serve(SiteFolder, extra);
                context.Browser = await Launch(name, home, options);
            });
            // The suite's own hooks first: they may still need the browser.
            body(context);
            after(async () => {
                await context.Browser?.close();
                await context.Site?.Close();
                rmSync(home, {recursive: true, force: true});
            });
        });
    }
}
