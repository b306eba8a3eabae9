// The spin boxes' and the name box's rules as the window keeps them: typing, paste, drop, input
// methods, the focus leaving a box, the arrow keys and the arrow buttons with their repeat, and
// the decimal separator of the browser's language, followed when it changes.

import assert from 'node:assert/strict';
import {before, beforeEach, test} from 'node:test';

import {withBrowsers} from './browsers.mjs';
import {Beeps, Focused, OpenPage, Point, SetValue, Value} from './window.mjs';

// The attack skill's box, 1..100, and the box after it in the tab order.
const Box = 'SpinEdit3';
const Next = 'SpinEdit4';

async function Reset(page, language = 'en-US')
{
    await page.evaluate(language => {
        globalThis.QuorvelSetLanguage(language);
        for (const input of document.querySelectorAll('.client input:not([readonly])'))
            input.value = input.id === 'Edit1' ? 'Unit' : '1';
        globalThis.QuorvelBeeps = 0;
    }, language);
}

// The focus in the box with its whole text selected, as Tab leaves it, and the selection's
// events handled, as they are before a user's next key: the box learns its selection from them,
// and an editing command, which brings no cancellable beforeinput, is taken back to it.
async function Enter(page, id)
{
    await page.$eval(`#${id}`, box => new Promise(done => {
        box.addEventListener('select', () => setTimeout(done, 0), {once: true});
        setTimeout(done, 200);
        box.focus();
        box.select();
    }));
}

// Puts the caret after the box's text.
async function CaretAtEnd(page, id)
{
    await page.$eval(`#${id}`, box => {
        box.focus();
        box.setSelectionRange(box.value.length, box.value.length);
    });
}

// Text as an input method commits it. Chromium takes it through its own input method interface;
// Firefox's driver has none, so the test sends the events an input method gives, with the text
// landing in the box between them. Chromium's interface carries text as UTF-8, which has no lone
// surrogate: such text goes the second way in both. (Debian 12's Node 18 has no isWellFormed.)
const LoneSurrogate = /\p{Cs}/u;
async function Compose(context, page, id, text)
{
    if (!context.firefox && !LoneSurrogate.test(text)) {
        const session = await page.createCDPSession();
        await session.send('Input.imeSetComposition',
                           {text, selectionStart: text.length, selectionEnd: text.length});
        await session.send('Input.insertText', {text});
        await session.detach();
        return;
    }
    await page.$eval(`#${id}`, (box, text) => {
        box.dispatchEvent(new CompositionEvent('compositionstart', {data: ''}));
        const at = box.selectionStart;
        box.value = box.value.slice(0, at) + text + box.value.slice(box.selectionEnd);
        box.setSelectionRange(at + text.length, at + text.length);
        box.dispatchEvent(new InputEvent('input', {inputType: 'insertCompositionText', data: text,
                                                   isComposing: true}));
        box.dispatchEvent(new CompositionEvent('compositionend', {data: text}));
        box.dispatchEvent(
            new InputEvent('input', {inputType: 'insertCompositionText', data: text}));
    }, text);
}

// Text as the browser inserts it for an editing command: the beforeinput the box may refuse, and
// the text landing where it is not refused.
async function Insert(page, id, text)
{
    await page.$eval(`#${id}`, (box, text) => document.execCommand('insertText', false, text),
                     text);
}

// A drop of text, as the browser announces it before it lands: whether the box refused it.
async function DropRefused(page, id, text)
{
    return page.$eval(`#${id}`, (box, text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        const event = new InputEvent('beforeinput', {inputType: 'insertFromDrop',
                                                     dataTransfer: data, cancelable: true,
                                                     bubbles: true});
        box.dispatchEvent(event);
        return event.defaultPrevented;
    }, text);
}

async function Paste(context, page, id, text)
{
    await page.$eval(`#${id}`, box => box.focus());
    await page.evaluate(text => navigator.clipboard.writeText(text), text);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
}

withBrowsers('rules', context => {
    let page;
    before(async () => {
        if (!context.firefox)
            await context.browser.defaultBrowserContext().overridePermissions(
                context.url.replace(/\/$/, ''),
                ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        page = await OpenPage(context, {language: 'en-US'});
    });
    beforeEach(() => Reset(page));

    // The text left in the box when the focus leaves it.
    for (const [typed, left] of [['0', '1'], ['101', '100'], ['-5', '1'], ['$FF', '100'],
                                 ['50', '50'], ['abc', 'abc'], ['', ''],
                                 ['99999999999', '99999999999'], ['0x7FFFFFFF', '100'],
                                 ['$FFFFFFFF', '1'], ['  7', '  7'], ['1.5', '1.5']]) {
        test(`leaving a box holding "${typed}" leaves "${left}"`, async () => {
            await SetValue(page, Box, typed);
            await Enter(page, Box);
            await page.keyboard.press('Tab');
            assert.equal(await Focused(page), Next);
            assert.equal(await Value(page, Box), left);
            assert.equal(await Beeps(page), 0);
        });
    }

    // Keys typed into an empty box: what it holds then, and the beeps for the keys refused.
    for (const [language, typed, held, beeps] of [
             ['en-US', '123', '123', 0], ['en-US', '+-', '+-', 0], ['en-US', '1.5', '1.5', 0],
             ['de-DE', '1.5,2', '15,2', 1], ['en-US', '1.5,2', '1.52', 1],
             ['en-US', 'a1 b', '1', 3], ['en-US', '$1', '1', 1], ['en-US', 'x', '', 1],
             ['ar-EG', '1.5', '1.5', 0]]) {
        test(`typing "${typed}" in ${language} leaves "${held}" with ${beeps} beeps`,
             async () => {
                 await Reset(page, language);
                 await SetValue(page, Box, '');
                 await Enter(page, Box);
                 await page.keyboard.type(typed);
                 assert.equal(await Value(page, Box), held);
                 assert.equal(await Beeps(page), beeps);
             });
    }

    test('Enter is refused with the beep', async () => {
        await SetValue(page, Box, '5');
        await CaretAtEnd(page, Box);
        await page.keyboard.press('Enter');
        assert.equal(await Value(page, Box), '5');
        assert.equal(await Beeps(page), 1);
    });

    test('editing keys and shortcuts work without a beep', async () => {
        await SetValue(page, Box, '123');
        await CaretAtEnd(page, Box);
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Home');
        await page.keyboard.press('Delete');
        assert.equal(await Value(page, Box), '2');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyA');
        await page.keyboard.up('Control');
        await page.keyboard.press('Delete');
        assert.equal(await Value(page, Box), '');
        assert.equal(await Beeps(page), 0);
    });

    // Inserted and composed text is judged whole, as typed text is; pasted and dropped text
    // lands whatever it is, as in an ordinary edit box, and reads by the rules of the text.
    for (const [language, text, taken] of [['en-US', '42', true], ['en-US', '12a', false],
                                           ['de-DE', '2,5', true], ['en-US', '2,5', false],
                                           ['en-US', ' 7', false], ['en-US', '\uFF11', false],
                                           ['en-US', '$10', false]]) {
        test(`"${text}" in ${language} is taken pasted`, async () => {
            await Reset(page, language);
            await CaretAtEnd(page, Box);
            await Paste(context, page, Box, text);
            assert.equal(await Value(page, Box), `1${text}`);
            assert.equal(await Beeps(page), 0);
        });
        test(`"${text}" in ${language} is taken dropped`, async () => {
            await Reset(page, language);
            assert.equal(await DropRefused(page, Box, text), false);
            assert.equal(await Beeps(page), 0);
        });
        test(`"${text}" in ${language} is ${taken ? 'taken' : 'refused'} inserted`, async () => {
            await Reset(page, language);
            await CaretAtEnd(page, Box);
            await Insert(page, Box, text);
            assert.equal(await Value(page, Box), taken ? `1${text}` : '1');
            assert.equal(await Beeps(page), taken ? 0 : 1);
        });
    }

    for (const [text, held, beeps] of [['7', '17', 0], ['2-5', '12-5', 0], ['a', '1', 1],
                                       ['9a', '1', 1], [',', '1', 1], ['\uFF11', '1', 1],
                                       ['\u{1D7D9}', '1', 1]]) {
        test(`an input method's "${text}" leaves "${held}"`, async () => {
            await CaretAtEnd(page, Box);
            await Compose(context, page, Box, text);
            assert.equal(await Value(page, Box), held);
            assert.equal(await Beeps(page), beeps);
        });
    }

    for (const [text, key, held] of [['5', 'ArrowUp', '6'], ['5', 'ArrowDown', '4'],
                                     ['100', 'ArrowUp', '100'], ['1', 'ArrowDown', '1'],
                                     ['5000', 'ArrowUp', '100'], ['0', 'ArrowUp', '1'],
                                     ['abc', 'ArrowUp', '2'], ['2147483647', 'ArrowUp', '100'],
                                     ['$10', 'ArrowDown', '15'], ['', 'ArrowDown', '1']]) {
        test(`${key} in a box holding "${text}" leaves "${held}"`, async () => {
            await SetValue(page, Box, text);
            await CaretAtEnd(page, Box);
            await page.keyboard.press(key);
            assert.equal(await Value(page, Box), held);
            assert.equal(await Beeps(page), 0);
        });
    }

    test('an arrow button takes the focus at once and steps once when released', async () => {
        await SetValue(page, Next, '0');
        await Enter(page, Next);
        await SetValue(page, Box, '5');
        const up = await Point(page, `#${Box}Box .arrow.up`);
        const down = await Point(page, `#${Box}Box .arrow.down`);
        await page.mouse.move(up.x, up.y);
        await page.mouse.down();
        assert.equal(await Focused(page), Box);
        assert.equal(await Value(page, Next), '1'); // brought into range as the focus left it
        assert.equal(await Value(page, Box), '5');  // the step comes with the release
        await page.mouse.up();
        assert.equal(await Value(page, Box), '6');
        await page.mouse.click(down.x, down.y);
        await page.mouse.click(down.x, down.y);
        assert.equal(await Value(page, Box), '4');
        // Let go elsewhere, it does not step.
        await page.mouse.move(down.x, down.y);
        await page.mouse.down();
        await page.mouse.move(down.x - 30, down.y);
        await page.mouse.up();
        assert.equal(await Value(page, Box), '4');
        assert.equal(await Beeps(page), 0);
    });

    test('holding an arrow button repeats after 400 ms, then every 100 ms', async () => {
        await SetValue(page, Box, '10');
        const up = await Point(page, `#${Box}Box .arrow.up`);
        await page.mouse.move(up.x, up.y);
        const pressed = Date.now();
        await page.mouse.down();
        // Timers may run late on a loaded machine, never early.
        await page.waitForFunction(id => Number(document.getElementById(id).value) >= 12,
                                   {timeout: 10000, polling: 10}, Box);
        assert.ok(Date.now() - pressed >= 400 + 100, `${Date.now() - pressed} ms`);
        const held = Number(await Value(page, Box));
        await page.mouse.up();
        const released = Number(await Value(page, Box));
        assert.ok(released >= held + 1 && released <= held + 2, `${held} then ${released}`);
        await new Promise(resolve => setTimeout(resolve, 500));
        assert.equal(Number(await Value(page, Box)), released);
    });

    test('the pointer leaving a held button stops its repeat', async () => {
        await SetValue(page, Box, '10');
        const up = await Point(page, `#${Box}Box .arrow.up`);
        await page.mouse.move(up.x, up.y);
        await page.mouse.down();
        await page.mouse.move(up.x - 30, up.y);
        await new Promise(resolve => setTimeout(resolve, 700));
        assert.equal(await Value(page, Box), '10');
        await page.mouse.up();
        assert.equal(await Value(page, Box), '10');
    });

    test('the separator follows a change of the browser\'s language', async () => {
        await Reset(page, 'de-DE');
        await SetValue(page, Box, '');
        await Enter(page, Box);
        await page.keyboard.type('1,');
        await page.evaluate(() => globalThis.QuorvelSetLanguage('en-GB'));
        await page.keyboard.type(',.');
        assert.equal(await Value(page, Box), '1,.');
        assert.equal(await Beeps(page), 1);
    });

    // The name box holds every character Save writes as shown, and nothing else.
    const names = [
        ['Caf\u00E9', true], ['\uAD81\uC218', true], ['\u301C', true], ['\u3400\u5175', true],
        ['\u0410\u0440\u0431\u0430\u043B\u0435\u0442', true],
        ['<img src=x onerror=alert(1)>', true],
        ['Kn\u0007', false], ['Kn\u0085', false], ['Kn\u2028', false], ['Kn\u2029', false],
        ['Kn\uD800', false], ['Kn\uDC00x', false], ['Tab\there', false],
    ];
    for (const [name, taken] of names) {
        const shown = JSON.stringify(name);
        test(`the name ${shown} is ${taken ? 'taken' : 'refused'} inserted`, async () => {
            await Enter(page, 'Edit1');
            await Insert(page, 'Edit1', name);
            assert.equal(await Value(page, 'Edit1'), taken ? name : 'Unit');
            assert.equal(await Beeps(page), taken ? 0 : 1);
        });
        test(`the name ${shown} is ${taken ? 'taken' : 'refused'} composed`, async () => {
            await Enter(page, 'Edit1');
            await Compose(context, page, 'Edit1', name);
            assert.equal(await Value(page, 'Edit1'), taken ? name : 'Unit');
            assert.equal(await Beeps(page), taken ? 0 : 1);
        });
        // Keys and the clipboard carry no lone surrogate.
        if (!/[\uD800-\uDFFF]/.test(name))
            test(`the name ${shown} is ${taken ? 'taken' : 'refused'} pasted`, async () => {
                await Enter(page, 'Edit1');
                await Paste(context, page, 'Edit1', name);
                assert.equal(await Value(page, 'Edit1'), taken ? name : 'Unit');
                assert.equal(await Beeps(page), taken ? 0 : 1);
            });
    }

    test('a name is typed a key at a time', async () => {
        await Enter(page, 'Edit1');
        await page.keyboard.type('Knight');
        assert.equal(await Value(page, 'Edit1'), 'Knight');
        assert.equal(await Beeps(page), 0);
    });

    test('nothing failed on the page', async () => {
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});
