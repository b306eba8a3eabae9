// Text is only ever text: a name that looks like markup is shown, calculated with and saved as
// typed and runs nothing. The page's own policy, in its markup, lets no inline script or style,
// no eval and nothing from another origin run or load; the page itself asks for nothing there.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {join} from 'node:path';
import {after, test} from 'node:test';

import {siteFolder, withBrowsers} from './browsers.mjs';
import {listBytes, listReady, setList} from './storage-page.mjs';
import {Beeps, ClickAt, OpenPage, Value} from './window.mjs';

const Hostile = '<img src=x onerror=alert(1)>';
const Policy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
               "connect-src 'self'; worker-src 'self'; img-src 'self' data:; " +
               "manifest-src 'self'; base-uri 'none'; form-action 'none'";

// Another origin on this machine, counting what is asked of it.
const elsewhere = {Asked: [], Url: ''};
const server = createServer((request, response) => {
    elsewhere.Asked.push(request.url);
    response.writeHead(200,
                       {'Content-Type': 'text/javascript', 'Access-Control-Allow-Origin': '*'});
    response.end('globalThis.QuorvelElsewhereRan = true;');
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
elsewhere.Url = `http://localhost:${server.address().port}/`;
after(() => new Promise(resolve => {
    server.closeAllConnections();
    server.close(resolve);
}));

// The page as served, with what a page of it must not be able to do added to its body: inline
// script, an inline style, eval, and a script, an image, a style sheet, a font and a fetch from
// another origin.
function TryingPage()
{
    const index = readFileSync(join(siteFolder, 'index.html'), 'utf8');
    const tries = `
<script>globalThis.QuorvelInlineRan = true;</script>
<p id="Styled" style="color: rgb(255, 0, 0)">styled</p>
<script src="${elsewhere.Url}code.js"></script>
<img id="Picture" src="${elsewhere.Url}picture.png" alt="">
<link rel="stylesheet" href="${elsewhere.Url}style.css">
<script src="tries.js"></script>
`;
    return index.replace('</body>', `${tries}</body>`);
}

const Tries = `
try {
    eval('globalThis.QuorvelEvalRan = true');
} catch (error) {
    globalThis.QuorvelEvalRefused = error.name;
}
try {
    new Function('globalThis.QuorvelFunctionRan = true')();
} catch (error) {
    globalThis.QuorvelFunctionRefused = error.name;
}
fetch('${'ELSEWHERE'}fetched').then(() => { globalThis.QuorvelFetched = true; },
                                 error => { globalThis.QuorvelFetchRefused = error.name; });
new FontFace('Elsewhere', 'url(${'ELSEWHERE'}font.woff2)').load().catch(() => {});
`;

withBrowsers('Text and policy', context => {
    test('the page carries its policy in its markup', async () => {
        const page = await OpenPage(context);
        assert.equal(await page.$eval('meta[http-equiv="Content-Security-Policy"]',
                                      meta => meta.content), Policy);
        assert.equal(await page.$$eval('[style]', elements => elements.length), 0);
        assert.equal(await page.$$eval('script:not([src])', elements => elements.length), 0);
        await page.close();
    });

    test('a name that looks like markup is shown and saved as typed, and runs nothing',
         async () => {
             const page = await OpenPage(context, {language: 'en-US'});
             const dialogs = [];
             page.on('dialog', dialog => {
                 dialogs.push(dialog.message());
                 dialog.dismiss().catch(() => {});
             });
             await listReady(page);
             await setList(page, Buffer.alloc(0));
             await page.$eval('#Edit1', box => box.select());
             await page.keyboard.type(Hostile);
             assert.equal(await Value(page, 'Edit1'), Hostile);
             await ClickAt(page, 'Button2');
             await ClickAt(page, 'Button3');
             for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
                 const list = await listBytes(page);
                 if (Buffer.isBuffer(list) && list.length > 0)
                     break;
                 await new Promise(resolve => setTimeout(resolve, 50));
             }
             // Longer than the name column: the coefficient follows it at once.
             assert.equal((await listBytes(page)).toString('utf8'), `${Hostile}1\r\n`);
             await new Promise(resolve => setTimeout(resolve, 300));
             assert.deepEqual(dialogs, []);
             assert.equal(await page.$$eval('img', images => images.length), 0);
             assert.equal(await page.$eval('#Edit1', box => box.value), Hostile);
             assert.equal(await Beeps(page), 1);
             assert.deepEqual(page.errors, []);
             await page.close();
         });

    test('the page asks no other origin for anything', async () => {
        const page = await OpenPage(context);
        const asked = [];
        page.on('request', request => asked.push(request.url()));
        await page.reload();
        await page.waitForFunction(() => !document.getElementById('Form1Frame').inert);
        await ClickAt(page, 'Button2');
        await ClickAt(page, 'Button4');
        await ClickAt(page, 'Button3');
        await new Promise(resolve => setTimeout(resolve, 500));
        const origin = new URL(context.url).origin;
        const foreign = asked.filter(url => !url.startsWith('data:') &&
                                            new URL(url).origin !== origin);
        assert.deepEqual(foreign, []);
        assert.ok(asked.some(url => url.endsWith('/quorvel.wasm')), asked.join(' '));
        // Faces are the system's: none is fetched at all.
        assert.deepEqual(asked.filter(url => /\.(woff2?|ttf|otf)$/.test(url)), []);
        await page.close();
    });

    test('the policy stops inline script and style, eval and other origins', async () => {
        elsewhere.Asked.length = 0;
        const page = await OpenPage(context, {path: 'trying.html'});
        await new Promise(resolve => setTimeout(resolve, 1000));
        const ran = await page.evaluate(() => ({
            Inline: globalThis.QuorvelInlineRan ?? false,
            Eval: globalThis.QuorvelEvalRan ?? false,
            EvalRefused: globalThis.QuorvelEvalRefused ?? '',
            Function: globalThis.QuorvelFunctionRan ?? false,
            FunctionRefused: globalThis.QuorvelFunctionRefused ?? '',
            Elsewhere: globalThis.QuorvelElsewhereRan ?? false,
            Fetched: globalThis.QuorvelFetched ?? false,
            FetchRefused: globalThis.QuorvelFetchRefused ?? '',
            Styled: getComputedStyle(document.getElementById('Styled')).color,
        }));
        assert.deepEqual(ran, {Inline: false, Eval: false, EvalRefused: 'EvalError',
                               Function: false, FunctionRefused: 'EvalError', Elsewhere: false,
                               Fetched: false, FetchRefused: 'TypeError',
                               Styled: 'rgb(0, 0, 0)'});
        assert.deepEqual(elsewhere.Asked, []);
        // The window itself works on.
        await ClickAt(page, 'Button2');
        assert.equal(await Value(page, 'Edit2'), '1-1');
        await page.close();
    });
}, {extra: {'/trying.html': ['text/html; charset=utf-8', TryingPage()],
            '/tries.js': ['text/javascript', Tries.replaceAll('ELSEWHERE', elsewhere.Url)]}});
