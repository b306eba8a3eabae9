// The unit list's code comes after the window takes input: when it fails to arrive (the network
// gone on a first visit), Save says so, and the next Save once it is back loads it and saves.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {save, started} from './app-steps.mjs';
import {withBrowsers} from './browsers.mjs';
import {clickSave} from './storage-page.mjs';

// What the host answers in place of the list's module while the network is away: no script.
const extra = {};

withBrowsers('Save after the list\'s code failed to load', context => {
    test('Save reports the failure, then saves once the code can load', async () => {
        extra['/storage.js'] = ['text/plain', 'gone'];
        const page = await context.open();
        await started(page);
        const [caption, text] = await clickSave(page);
        assert.equal(caption, 'quorvel');
        assert.match(text, /storage\.js/);
        delete extra['/storage.js'];
        await save(page, 'Knight');
    });
}, {extra});
