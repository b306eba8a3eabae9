// Served safely anywhere: the local server sends the headers docs/web.md asks of a host, the page
// carries the same policy in its own markup, and from a host that sends none of them it still
// computes and saves, its own policy still holding.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {get} from 'node:http';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {calculate, save, siteFiles, unitList} from './app-steps.mjs';
import {
    browserNames,
    launch,
    launchTimeout,
    openPage,
    removeFolder,
    scratch,
    serve,
    siteFolder
} from './browsers.mjs';

const policy = [
    'default-src \'none\'',
    'script-src \'self\' \'wasm-unsafe-eval\'',
    'style-src \'self\'',
    'connect-src \'self\'',
    'worker-src \'self\'',
    'img-src \'self\' data:',
    'manifest-src \'self\'',
    'base-uri \'none\'',
    'form-action \'none\'',
];
// What a header can say and a <meta> cannot.
const headerOnly = ['frame-ancestors \'none\''];

const types = {
    html: /^text\/html(;|$)/,
    js: /^text\/javascript(;|$)/,
    mjs: /^text\/javascript(;|$)/,
    css: /^text\/css(;|$)/,
    wasm: /^application\/wasm$/,
    webmanifest: /^application\/manifest\+json$/,
    png: /^image\/png$/,
};

const directives = text => text.split(';').map(part => part.trim().replace(/\s+/g, ' '));

// What a host that knows nothing of the page sends: no security header, the common types, and a
// generic one for the rest (a JavaScript type for .mjs too, without which no module loads).
function carelessHeaders(path)
{
    const extension = path.split('.').pop();
    if (['js', 'mjs'].includes(extension))
        return {'Content-Type': 'application/javascript'};
    return ['html', 'css', ''].includes(extension) || path.endsWith('/')
               ? {}
               : {'Content-Type': 'application/octet-stream'};
}

// Asks for path as it stands: fetch() would take the dots out of it first.
function statusOf(url, path)
{
    return new Promise((done, fail) => {
        get({host: '127.0.0.1', port: new URL(url).port, path}, response => {
            response.resume();
            done(response.statusCode);
        }).on('error', fail);
    });
}

describe('the local server', () => {
    let host;
    before(async () => { host = await serve(siteFolder); });
    after(() => host.close());

    test('sends each file with its type, nosniff and the page policy', async () => {
        for (const name of [...Object.keys(siteFiles(siteFolder)), 'sw.js', '']) {
            const response = await fetch(host.url + name);
            assert.equal(response.status, 200, name);
            const extension = (name || 'index.html').split('.').pop();
            assert.match(response.headers.get('content-type'), types[extension], name);
            assert.equal(response.headers.get('x-content-type-options'), 'nosniff', name);
            assert.deepEqual(directives(response.headers.get('content-security-policy')),
                             [...policy, ...headerOnly], name);
        }
    });

    test('sends nothing from outside the site folder', async () => {
        const up = '..%2f'.repeat(12);
        for (const path of ['/../../../../../../etc/passwd', `/%2e%2e/${up}etc/passwd`,
                            `/${up}etc/passwd`])
            assert.equal(await statusOf(host.url, path), 404, path);
    });
});

test('the page\'s own policy is the one the host is asked to send', () => {
    const html = readFileSync(join(siteFolder, 'index.html'), 'utf8');
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"/i.exec(html);
    assert.ok(meta, 'index.html has a Content-Security-Policy <meta>');
    assert.deepEqual(directives(meta[1]), policy);
});

for (const name of browserNames) {
    describe(`from a host that sends no security header (${name})`, {timeout: 180000}, () => {
        let browser, folder, host;
        before(async () => {
            folder = scratch(`quorvel-${name}-`);
            browser = await launch(name, folder);
            host = await serve(siteFolder, {headers: carelessHeaders});
        }, {timeout: launchTimeout});
        after(async () => {
            await browser?.close().catch(() => {});
            await host?.close();
            removeFolder(folder);
        });

        test('the page computes and saves, and its policy still refuses inline script',
             async () => {
                 const wasm = await fetch(`${host.url}quorvel.wasm`);
                 assert.equal(wasm.headers.get('content-type'), 'application/octet-stream');
                 const page = await openPage(browser, host.url);
                 const [totalDamage, coefficient] = await calculate(page);
                 assert.match(totalDamage, /^\d+-\d+$/);
                 assert.match(coefficient, /^\d/);
                 await save(page, 'No headers');
                 assert.deepEqual(await unitList(page, 1), ['No headers']);
                 // Emscripten 3.1.69's loader says so when the type is wrong, and then compiles
                 // the module from its bytes; 3.1.6's falls back without a word.
                 const fallback = [/^wasm streaming compile failed: .*MIME type/,
                                   /^falling back to ArrayBuffer instantiation$/];
                 assert.deepEqual(
                     page.errors.filter(error => !fallback.some(line => line.test(error))), []);
                 const injected = await page.evaluate(async () => {
                     const script = document.createElement('script');
                     script.textContent = 'document.body.dataset.injected = "ran"';
                     const refused =
                         new Promise(done => document.addEventListener(
                                         'securitypolicyviolation',
                                         event => done(event.violatedDirective), {once: true}));
                     document.head.append(script);
                     const verdict = await Promise.race(
                         [refused, new Promise(done => setTimeout(done, 5000, 'no verdict'))]);
                     return document.body.dataset.injected ?? verdict;
                 });
                 assert.match(injected, /^script-src/);
                 await page.close();
             });
    });
}
