// The core's whole-domain digest (calc/tests/tst_digest.cpp) in each browser: the same test,
// with the hashes recorded on x86-64, run in a worker of a page of the site's origin. A
// differing bit anywhere in the domain changes a hash.
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {test} from 'node:test';

import {withBrowsers} from './browsers.mjs';

const moduleTests = process.env.QUORVEL_WEB_MODULE_TESTS ||
                    join(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '..', '..',
                         'build-web', 'module', 'web-tests');
// Seconds on a loaded machine with 2 cores; about ten where nothing else runs.
const digestTimeout = 600000;

async function runDigest(page) {
    await page.evaluate(() => {
        const worker = new Worker('digest-worker.mjs', {type: 'module'});
        worker.onmessage = event => { globalThis.digestResult = event.data; };
        worker.onerror = event => {
            globalThis.digestResult = {status: 'worker error', output: String(event.message)};
        };
    });
    const deadline = Date.now() + digestTimeout;
    for (;;) {
        const result = await page.evaluate(() => globalThis.digestResult ?? null);
        if (result)
            return result;
        assert.ok(Date.now() < deadline, 'the digest did not end in time');
        await new Promise(done => setTimeout(done, 500));
    }
}

withBrowsers('whole-domain digest', context => {
    test('equals the digest recorded on x86-64', {timeout: digestTimeout + 60000}, async t => {
        const page = await context.open('tests/blank.html');
        const start = Date.now();
        const result = await runDigest(page);
        t.diagnostic(`${context.name}: digest in ${((Date.now() - start) / 1000).toFixed(1)} s`);
        assert.equal(result.status, 0, result.output);
        assert.match(result.output, /\[  PASSED  \] 3 tests\./, result.output);
        assert.deepEqual(page.errors, []);
    });
}, {extra: {'/tests/blank.html': ['text/html', '<!DOCTYPE html><title>digest</title>'],
            '/tests/': moduleTests}});
