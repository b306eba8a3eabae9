// What a screen reader and a keyboard get from the page, in each browser: axe-core's rules over
// the window in each of its states, each control's name and role, the figure boxes as spin
// buttons whose value follows their text, the results said after every Calculate, the error box a
// modal dialog that takes the focus and gives it back, and the About window opened and closed
// from the keyboard. What a real screen reader says is web/tests/orca_page.sh's.

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {before, test} from 'node:test';

import {nodeModules, withBrowsers} from './browsers.mjs';
import {setList} from './storage-page.mjs';
import {Focused, OpenPage, SetFigures, Value} from './window.mjs';

// axe-core from the pinned npm package, served from the page's own origin: the page's policy lets
// no other script in.
const axePath = createRequire(join(nodeModules, 'quorvel.js')).resolve('axe-core/axe.min.js');
const extra = {'/axe.min.js': ['text/javascript; charset=utf-8', readFileSync(axePath)]};

// Each control's role and name as a screen reader gets them.
const Controls = [
    ['Edit1', 'textbox', 'Unit name'],
    ['SpinEdit1', 'spinbutton', 'Unit damage, lowest'],
    ['SpinEdit2', 'spinbutton', 'Unit damage, highest'],
    ['SpinEdit3', 'spinbutton', 'Attack skill'],
    ['SpinEdit4', 'spinbutton', 'Defense skill'],
    ['SpinEdit5', 'spinbutton', 'Hit points'],
    ['SpinEdit7', 'spinbutton', 'Quantity'],
    ['SpinEdit6', 'spinbutton', 'Enemy defense skill'],
    ['Button2', 'button', 'Calculate'],
    ['Button3', 'button', 'Save'],
    ['Button1', 'button', 'Quit'],
    ['Edit2', 'textbox', 'Total damage'],
    ['Edit3', 'textbox', 'Program coefficient'],
    ['Memo1', 'textbox', 'About the program coefficient'],
    ['Button4', 'button', 'About'],
    ['ResultNotice', 'status', ''],
];

// Each box's range.
const Ranges = {SpinEdit1: [1, 100], SpinEdit2: [1, 100], SpinEdit3: [1, 100], SpinEdit4: [1, 100],
                SpinEdit5: [1, 500], SpinEdit6: [1, 100], SpinEdit7: [1, 9999]};

// What is typed over the attack skill's whole text, the key pressed in it, or the text it is given
// as a paste or an input method gives it, and the value a screen reader is then given: the value
// the text reads as, hexadecimal prefixes and all; the focus then leaves the box, which brings its
// text into range.
const Values = [
    ['type', '5', 5, 5],
    ['type', '42', 42, 42],
    ['press', 'ArrowUp', 43, 43],
    ['press', 'ArrowDown', 42, 42],
    ['type', '250', 250, 100],
    ['type', '-7', -7, 1],
    ['type', '', 1, 1],
    ['set', '$1F', 31, 31],
    ['set', '0x10', 16, 16],
    ['set', '12 ', 1, 1],
];

async function Violations(page)
{
    if (!await page.evaluate(() => globalThis.axe !== undefined))
        await page.addScriptTag({url: '/axe.min.js'});
    return page.evaluate(async () => {
        const result = await globalThis.axe.run(document, {resultTypes: ['violations']});
        return result.violations.map(v =>
            `${v.id} (${v.impact}): ${v.help}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
    });
}

// The role and the accessible name axe-core computes, as the accessibility tree has them.
function RoleAndName(page, id)
{
    return page.evaluate(id => {
        const element = document.getElementById(id);
        globalThis.axe.setup(document);
        try {
            const node = globalThis.axe.utils.getNodeFromTree(element);
            return [globalThis.axe.commons.aria.getRole(node),
                    globalThis.axe.commons.text.accessibleTextVirtual(node)];
        } finally {
            globalThis.axe.teardown();
        }
    }, id);
}

function SpinState(page, id)
{
    return page.$eval(`#${id}`, box => ['aria-valuenow', 'aria-valuemin', 'aria-valuemax'].map(
        name => box.getAttribute(name) === null ? null : Number(box.getAttribute(name))));
}

async function Tab(page, shift = false)
{
    if (shift)
        await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (shift)
        await page.keyboard.up('Shift');
}

withBrowsers('Accessibility', context => {
    let page;

    before(async () => {
        page = await OpenPage(context);
        await page.addScriptTag({url: '/axe.min.js'});
    });

    test('axe-core finds no violation in the window as it opens', async () => {
        assert.deepEqual(await Violations(page), []);
    });

    test('each control has its role and its name', async () => {
        for (const [id, role, name] of Controls)
            assert.deepEqual(await RoleAndName(page, id), [role, name], id);
        // The labels are the controls' own: a click on one moves the focus into its box.
        for (const label of ['Label1', 'Label4', 'Label5', 'Label7', 'Label8', 'Label9'])
            assert.ok(await page.$eval(`#${label}`, l => l.control !== null && l.htmlFor === l.
                control.id), label);
    });

    test('each figure box is a spin button with its range and its value', async () => {
        for (const [id, [minimum, maximum]] of Object.entries(Ranges))
            assert.deepEqual(await SpinState(page, id), [1, minimum, maximum], id);
        for (const [how, what, value, left] of Values) {
            await page.focus('#SpinEdit3');
            await page.$eval('#SpinEdit3', box => box.select());
            if (how === 'set') {
                await page.$eval('#SpinEdit3', (box, text) => {
                    box.value = text;
                    box.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));
                }, what);
            } else if (how === 'type') {
                if (what === '')
                    await page.keyboard.press('Delete');
                else
                    await page.keyboard.type(what);
            } else {
                await page.keyboard.press(what);
            }
            assert.deepEqual(await SpinState(page, 'SpinEdit3'), [value, 1, 100], `${how} ${what}`);
            await Tab(page);
            assert.deepEqual(await SpinState(page, 'SpinEdit3'), [left, 1, 100],
                             `${how} ${what}, then Tab`);
        }
    });

    test('the results are said after each Calculate, the same ones again too', async () => {
        const said = [];
        // The published table's first row.
        await SetFigures(page, ['1', '1', '1', '1', '1', '1', '1']);
        for (const key of ['Enter', ' ']) {
            await page.focus('#Button2');
            await page.keyboard.press(key);
            said.push(await page.$eval('#ResultNotice', notice => notice.textContent));
        }
        await page.click('#Button2');
        said.push(await page.$eval('#ResultNotice', notice => notice.textContent));
        assert.deepEqual(said.map(text => text.trim()),
                         Array(3).fill('Total damage 1-1, Program coefficient 1'));
        // Each is a change, or a screen reader would pass over it.
        assert.notEqual(said[0], said[1]);
        assert.notEqual(said[1], said[2]);
        assert.equal(await page.$eval('#ResultNotice', notice => notice.getAttribute('aria-live')),
                     'polite');
        assert.deepEqual(await Violations(page), []);
    });

    test('the error box is a modal dialog that takes the focus and gives it back', async () => {
        await setList(page, null);
        for (const close of ['Enter', 'Escape', ' ']) {
            await page.focus('#Button3');
            await page.keyboard.press('Enter');
            await page.waitForSelector('#ErrorBox[open]');
            assert.equal(await Focused(page), 'ErrorBoxOK', close);
            assert.deepEqual(await page.$eval('#ErrorBox', box => [box.matches(':modal'),
                                                                   box.getAttribute('role')]),
                             [true, null]);
            assert.deepEqual(await RoleAndName(page, 'ErrorBox'), ['dialog', 'quorvel']);
            assert.equal(await page.$eval('#ErrorBoxText', text => text.textContent),
                         'File not found.');
            // What lies behind it takes no focus.
            await page.$eval('#Edit1', edit => edit.focus());
            assert.equal(await Focused(page), 'ErrorBoxOK', close);
            if (close === 'Enter')
                assert.deepEqual(await Violations(page), []);
            // The focus comes back with the box's close event, which comes a while after the
            // box has closed.
            await page.evaluate(() => {
                const box = document.getElementById('ErrorBox');
                globalThis.ErrorBoxClosed = new Promise(done => box.addEventListener(
                    'close', () => setTimeout(done), {once: true}));
            });
            await page.keyboard.press(close);
            await page.evaluate(() => globalThis.ErrorBoxClosed);
            assert.equal(await Focused(page), 'Button3', `closed with ${close}`);
        }
    });

    test('the About window opens and closes from the keyboard', async () => {
        await page.focus('#Button4');
        await page.keyboard.press('Enter');
        await page.waitForSelector('#Form2Frame:not([hidden])');
        assert.equal(await Focused(page), 'Form2Frame');
        assert.deepEqual(await RoleAndName(page, 'Form2Frame'), ['dialog', 'About']);
        assert.deepEqual(await Violations(page), []);
        await page.keyboard.press('Escape');
        await page.waitForSelector('#Form2Frame[hidden]');
        assert.equal(await Focused(page), 'Button4');
    });

    test('Tab reaches every control of the window, and Shift+Tab goes back', async () => {
        const order = ['Edit1', 'SpinEdit1', 'SpinEdit2', 'SpinEdit3', 'SpinEdit4', 'SpinEdit5',
                       'SpinEdit7', 'SpinEdit6', 'Button2', 'Button3', 'Button1', 'Edit2', 'Edit3',
                       'Memo1', 'Button4'];
        await page.focus('#Edit1');
        const forward = ['Edit1'];
        for (let i = 1; i < order.length; ++i) {
            await Tab(page);
            forward.push(await Focused(page));
        }
        assert.deepEqual(forward, order);
        const back = ['Button4'];
        for (let i = 1; i < order.length; ++i) {
            await Tab(page, true);
            back.push(await Focused(page));
        }
        assert.deepEqual(back, [...order].reverse());
        assert.equal(await Value(page, 'Edit2'), '1-1');
    });
}, {extra});
