// The browsers for the unit list's tests: the site folder served on 127.0.0.1, and Debian's
// chromium and firefox-esr driven headless through puppeteer-core, each with its profile in the
// test's own folder so that a restart can find the same storage again.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';

export const site = process.env.QUORVEL_SITE;
export const browserNames = (process.env.QUORVEL_BROWSERS || 'chromium,firefox').split(',');

const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
    '.wasm': 'application/wasm', '.css': 'text/css', '.svg': 'image/svg+xml',
};

// Serves the site; headers(path) may add headers to an answer.
export function serve(headers = () => ({})) {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(site, path.endsWith('/') ? `${path}index.html` : path);
        try {
            if (!file.startsWith(site) || !statSync(file).isFile())
                throw new Error('not found');
            response.writeHead(200, {
                'Content-Type': types[extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-store', ...headers(path),
            });
            response.end(readFileSync(file));
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
    })));
}

export function scratch() {
    return mkdtempSync(join(tmpdir(), 'quorvel-storage-'));
}

export function profileFolder(name, folder) {
    return join(folder, `${name}-profile`);
}

// A browser whose profile and downloads stay in folder; prefs are Firefox's own settings.
export async function launch(name, folder, { prefs = {}, args = [] } = {}) {
    const env = {
        ...process.env, HOME: folder, TMPDIR: folder, XDG_CONFIG_HOME: join(folder, '.config'),
        XDG_CACHE_HOME: join(folder, '.cache'), XDG_DATA_HOME: join(folder, '.local'),
        XDG_RUNTIME_DIR: folder,
    };
    const profile = profileFolder(name, folder);
    if (name === 'chromium')
        return puppeteer.launch({
            executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, env,
            protocolTimeout: 60000, timeout: 60000,
            args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
                '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', ...args],
        });
    return puppeteer.launch({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
        userDataDir: profile, env, protocolTimeout: 60000, timeout: 60000,
        extraPrefsFirefox: {
            'browser.download.dir': join(folder, 'downloads'), 'browser.download.folderList': 2,
            'browser.download.useDownloadDir': true, ...prefs,
        },
    });
}

export function removeFolder(folder) {
    rmSync(folder, { recursive: true, force: true });
}
