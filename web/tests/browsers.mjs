// The browser tests' way into Debian's browsers: the site folder served on 127.0.0.1 on a free
// port, and chromium and firefox-esr started headless through puppeteer-core (Chromium over its
// DevTools protocol, Firefox over WebDriver BiDi), each with its home, temporary and XDG folders
// in a folder of the test's own, so that nothing of the machine's profile enters and nothing is
// left behind. Every wait has a time-out of its own.
//
// A test file calls withBrowsers(title, body): body(context) registers the file's tests once for
// each browser, which is started once for them all. The context holds:
//   name      'chromium' or 'firefox'
//   browser   the puppeteer Browser
//   url       the served site's address, with its closing slash
//   folder    the test's own folder (profiles, downloads)
//   open(path, options)  a new page at url + path, loaded, with its errors gathered in .errors
//   restart() closes the browser and starts it again on the same profile (storage kept)
// The pieces are exported too, for tests that need another arrangement.

import {after, before, describe} from 'node:test';
import {spawn} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve as serveFolder} from '../../scripts/web/serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const buildFolder = join(here, '..', '..', 'build-web');

// What scripts/web/test-web.sh built and installed, or what the environment names instead.
export const siteFolder = resolve(process.env.QUORVEL_WEB_SITE || join(buildFolder, 'site'));
export const browserNames = (process.env.QUORVEL_WEB_BROWSERS || 'chromium,firefox').split(',');
export const nodeModules =
    resolve(process.env.QUORVEL_WEB_NODE_MODULES || join(buildFolder, 'npm', 'node_modules'));
const puppeteer = createRequire(join(nodeModules, 'quorvel.js'))('puppeteer-core');

// Long enough for a loaded machine with 2 cores; a browser that takes longer is stuck.
export const launchTimeout = 90000;
export const stepTimeout = 30000;

// Serves folder, the site folder by default, on 127.0.0.1 on a free port (scripts/web/serve.mjs
// tells the options); resolves to {url, close()}.
export function serve(folder = siteFolder, options = {}) {
    return serveFolder(folder, options);
}

// A folder of the test's own, removed by removeFolder.
export function scratch(prefix = 'quorvel-web-') {
    return mkdtempSync(join(tmpdir(), prefix));
}

export function removeFolder(folder) {
    rmSync(folder, {recursive: true, force: true, maxRetries: 5});
}

// The environment of a browser whose home, temporary and XDG folders are in folder.
function browserEnvironment(folder) {
    const env = {...process.env, HOME: folder, TMPDIR: join(folder, 'tmp'),
                 XDG_CONFIG_HOME: join(folder, 'config'), XDG_CACHE_HOME: join(folder, 'cache'),
                 XDG_DATA_HOME: join(folder, 'data'), XDG_RUNTIME_DIR: join(folder, 'runtime')};
    for (const name of ['TMPDIR', 'XDG_CONFIG_HOME', 'XDG_CACHE_HOME', 'XDG_DATA_HOME'])
        mkdirSync(env[name], {recursive: true});
    mkdirSync(env.XDG_RUNTIME_DIR, {recursive: true, mode: 0o700});
    // A display the machine has would let a headless browser reach it.
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    delete env.DBUS_SESSION_BUS_ADDRESS;
    return env;
}

// The sound server running for each folder, ended before a restart starts the next there, and
// every one as the test file's process ends, whatever happened to its browser.
const soundServers = new Map();
process.on('exit', () => {
    for (const server of soundServers.values())
        server.kill('SIGKILL');
});

// Firefox plays Web Audio only through a sound server: without one its AudioContext stays
// suspended. A PulseAudio of the test's own, with a sink that plays into nothing, where Debian's
// pulseaudio is installed; resolves to its process, or null without one.
async function startSoundServer(env) {
    if (!existsSync('/usr/bin/pulseaudio'))
        return null;
    const previous = soundServers.get(env.XDG_RUNTIME_DIR);
    if (previous && previous.exitCode === null && previous.signalCode === null) {
        const ended = new Promise(done => previous.once('exit', done));
        previous.kill('SIGKILL');
        await ended;
    }
    const socket = join(env.XDG_RUNTIME_DIR, 'pulse', 'native');
    rmSync(socket, {force: true});
    const server = spawn('/usr/bin/pulseaudio',
                         ['-n', '--daemonize=no', '--exit-idle-time=-1', '--log-target=stderr',
                          '-L', 'module-null-sink', '-L', 'module-native-protocol-unix',
                          '-L', 'module-always-sink'],
                         {env, stdio: ['ignore', 'ignore', 'pipe']});
    let log = '';
    server.stderr.on('data', data => { log += data; });
    soundServers.set(env.XDG_RUNTIME_DIR, server);
    const deadline = Date.now() + stepTimeout;
    while (!existsSync(socket)) {
        if (server.exitCode !== null || Date.now() > deadline) {
            server.kill('SIGKILL');
            throw new Error(`PulseAudio did not start: ${log}`);
        }
        await new Promise(done => setTimeout(done, 50));
    }
    return server;
}

// Starts browser name ('chromium' or 'firefox') headless with its profile in folder/<name>: the
// same folder again finds the same profile, and with it the origin's storage. prefs are Firefox
// settings, args more Chromium switches; options go to puppeteer.launch as they stand.
export async function launch(name, folder, {prefs = {}, args = [], ...options} = {}) {
    const env = browserEnvironment(folder);
    const common = {headless: true, env, userDataDir: join(folder, `${name}-profile`),
                    timeout: launchTimeout, protocolTimeout: launchTimeout};
    if (name === 'chromium') {
        const browser = await puppeteer.launch({
            executablePath: '/usr/bin/chromium', ...common,
            args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
                   '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync', '--disable-default-apps',
                   '--autoplay-policy=no-user-gesture-required', ...args],
            ...options,
        });
        return browser;
    }
    if (name !== 'firefox')
        throw new Error(`no such browser: ${name}`);
    const sound = await startSoundServer(env);
    try {
        const browser = await puppeteer.launch({
            browser: 'firefox', executablePath: '/usr/bin/firefox-esr', ...common,
            extraPrefsFirefox: {
                'media.autoplay.default': 0,
                'browser.download.dir': join(folder, 'downloads'),
                'browser.download.folderList': 2,
                'browser.download.useDownloadDir': true,
                ...prefs,
            },
            ...options,
        });
        if (sound)
            browser.once('disconnected', () => sound.kill('SIGKILL'));
        return browser;
    } catch (error) {
        sound?.kill('SIGKILL');
        throw error;
    }
}

// A new page of browser at url, loaded, its uncaught errors and console errors in page.errors.
export async function openPage(browser, url, {viewport = {width: 1000, height: 700}} = {}) {
    const page = await browser.newPage();
    page.setDefaultTimeout(stepTimeout);
    page.setDefaultNavigationTimeout(stepTimeout);
    page.errors = [];
    page.on('pageerror', error => page.errors.push(String(error)));
    // Chromium asks for /favicon.ico of a page that names no icon: a miss the page never sees.
    page.on('console', message => {
        if (message.type() === 'error' && !/\/favicon\.ico$/.test(message.location()?.url ?? ''))
            page.errors.push(message.text());
    });
    if (viewport)
        await page.setViewport(viewport);
    if (url)
        await page.goto(url, {waitUntil: 'load'});
    return page;
}

// Registers body's tests once for each browser (see the top of this file). options: serve's
// (extra, headers) and launch's (prefs, args, and puppeteer's own), and timeout, the suite's.
export function withBrowsers(title, body, {extra, headers, timeout = 600000, ...options} = {}) {
    for (const name of browserNames) {
        describe(`${title} (${name})`, {timeout}, () => {
            const context = {name, firefox: name === 'firefox', chromium: name === 'chromium'};
            let site;
            before(async () => {
                context.folder = scratch(`quorvel-${name}-`);
                site = await serve(siteFolder, {extra, headers});
                context.url = site.url;
                context.browser = await launch(name, context.folder, options);
            }, {timeout: launchTimeout + stepTimeout});
            after(async () => {
                await context.browser?.close().catch(() => {});
                await site?.close();
                if (context.folder)
                    removeFolder(context.folder);
            }, {timeout: stepTimeout});
            context.open = (path = '', pageOptions) =>
                openPage(context.browser, new URL(path, context.url).href, pageOptions);
            context.restart = async () => {
                await context.browser.close();
                context.browser = await launch(name, context.folder, options);
            };
            body(context);
        });
    }
}
