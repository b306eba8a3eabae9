// Served safely anywhere: the local server sends the headers docs/web.md asks of a host, the page
// carries the same policy in its own markup, and from a host that sends none of them it still
// computes and saves, its policy still holding. Run by scripts/web/test-web.sh.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { get } from 'node:http';
import { join } from 'node:path';
import { browserNames, launch } from './launch-stand-in.mjs';
import { serve } from './server.mjs';
import { builtSite, calculate, save, siteFiles, unitList } from './app-steps.mjs';

const site = builtSite();

const policy = [
  "default-src 'none'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "connect-src 'self'",
  "worker-src 'self'",
  "img-src 'self' data:",
  "manifest-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
];
// What a header can say and a <meta> cannot.
const headerOnly = ["frame-ancestors 'none'"];

const types = {
  html: /^text\/html(;|$)/,
  js: /^text\/javascript(;|$)/,
  mjs: /^text\/javascript(;|$)/,
  css: /^text\/css(;|$)/,
  wasm: /^application\/wasm$/,
  webmanifest: /^application\/manifest\+json$/,
  png: /^image\/png$/,
};

const directives = (text) => text.split(';').map((part) => part.trim().replace(/\s+/g, ' '));

describe('the local server', () => {
  let server;
  before(async () => {
    server = await serve(site);
  });
  after(() => server.close());

  test('sends each file with its type, nosniff and the page policy', async () => {
    const names = [...Object.keys(siteFiles(site)), 'sw.js', ''];
    for (const name of names) {
      const response = await fetch(server.url + name);
      assert.equal(response.status, 200, name);
      const extension = (name || 'index.html').split('.').pop();
      assert.match(response.headers.get('content-type'), types[extension], name);
      assert.equal(response.headers.get('x-content-type-options'), 'nosniff', name);
      assert.deepEqual(
        directives(response.headers.get('content-security-policy')),
        [...policy, ...headerOnly],
        name,
      );
    }
  });

  test('sends nothing from outside the site folder', async () => {
    const { port } = new URL(server.url);
    // Sent as they stand: fetch() would take the dots out of the path first.
    const up = '..%2f'.repeat(12);
    for (const path of ['/../../../../../../etc/passwd', `/%2e%2e/${up}etc/passwd`, `/${up}etc/passwd`]) {
      const status = await new Promise((done, fail) =>
        get({ host: '127.0.0.1', port, path }, (response) => {
          response.resume();
          done(response.statusCode);
        }).on('error', fail),
      );
      assert.equal(status, 404, path);
    }
  });
});

test("the page's own policy is the one the host is asked to send", () => {
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"/i.exec(html);
  assert.ok(meta, 'index.html has a Content-Security-Policy <meta>');
  assert.deepEqual(directives(meta[1]), policy);
});

for (const name of browserNames) {
  describe(`${name}, from a host that sends no security header`, { timeout: 120_000 }, () => {
    let browser;
    let server;
    before(async () => {
      browser = await launch(name);
      server = await serve(site, { headers: 'none' });
    });
    after(async () => {
      await browser?.close();
      await server?.close();
    });

    test('computes and saves, and the page policy still refuses inline script', async () => {
      const page = await browser.newPage();
      const response = await page.goto(server.url);
      assert.equal(response.headers()['content-security-policy'], undefined);
      const wasm = await fetch(`${server.url}quorvel.wasm`);
      assert.equal(wasm.headers.get('content-type'), 'application/octet-stream');
      const [totalDamage, coefficient] = await calculate(page);
      assert.match(totalDamage, /^\d+-\d+$/);
      assert.match(coefficient, /^\d/);
      await save(page, 'No headers');
      assert.deepEqual(await unitList(page, 1), ['No headers']);
      const ran = await page.evaluate(async () => {
        const script = document.createElement('script');
        script.textContent = 'document.body.dataset.injected = "ran"';
        const refused = new Promise((done) =>
          document.addEventListener('securitypolicyviolation', done, { once: true }),
        );
        document.head.append(script);
        await Promise.race([refused, new Promise((done) => setTimeout(done, 2000))]);
        return document.body.dataset.injected ?? 'refused';
      });
      assert.equal(ran, 'refused');
      await page.close();
    });
  });
}
