// The window as the desktop shows it: its size, each control's place and size in CSS pixels at
// 100 % and at 200 %, the initial texts, focus and selection, and the tab order.

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {withBrowsers} from './browsers.mjs';
import {Focused, OpenPage, Rect, Selection, Value} from './window.mjs';

const Controls = {
    Form1: [0, 0, 201, 289],
    Edit1: [64, 5, 129, 21],
    SpinEdit1: [72, 29, 57, 22],
    SpinEdit2: [136, 29, 57, 22],
    SpinEdit3: [72, 53, 49, 22],
    SpinEdit4: [72, 77, 49, 22],
    SpinEdit5: [72, 101, 49, 22],
    SpinEdit7: [72, 128, 49, 22],
    SpinEdit6: [120, 152, 49, 22],
    Button2: [128, 53, 65, 28],
    Button3: [128, 87, 65, 26],
    Button1: [128, 119, 65, 26],
    Edit2: [88, 175, 105, 21],
    Edit3: [104, 200, 89, 21],
    Memo1: [8, 224, 185, 33],
    Button4: [8, 264, 41, 17],
    Label1: [8, 8, 48, 13],
    Label2: [8, 32, 63, 13],
    Label3: [131, 32, 3, 13],
    Label4: [8, 56, 51, 13],
    Label5: [8, 80, 60, 13],
    Label7: [8, 104, 44, 13],
    Label9: [8, 130, 39, 13],
    Label8: [16, 155, 93, 13],
    Label10: [8, 178, 65, 13],
    Label11: [8, 203, 91, 13],
    Label6: [56, 265, 138, 13],
};

const Texts = {
    Form1Caption: 'Quorvel info v1.0 beta',
    Label1: 'Unit name',
    Label2: 'Unit damage ',
    Label3: '-',
    Label4: 'Attack skill',
    Label5: 'Defense skill',
    Label7: 'Hit points',
    Label9: 'Quantity',
    Label8: 'Enemy defense skill',
    Label10: 'Total damage',
    Label11: 'Program coefficient',
    Label6: '(c) 2000 Quorvel Games',
    Button2: 'Calculate',
    Button3: 'Save',
    Button1: 'Quit',
    Button4: 'About',
};

const Values = {
    Edit1: 'Unit',
    SpinEdit1: '1', SpinEdit2: '1', SpinEdit3: '1', SpinEdit4: '1', SpinEdit5: '1',
    SpinEdit7: '1', SpinEdit6: '1',
    Edit2: '1-1',
    Edit3: '1',
    Memo1: 'This coefficient shows the number of turns \n' +
           'needed to unit in order to kill the same unit',
};

// The About window's lines, shown once it opens.
const AboutTexts = {
    Form2Caption: 'About',
    Form2Label5: 'Program version 1.0.0 beta',
    Form2Label1: '(c) 2000 by the Quorvel info authors',
    Form2Label2: 'Quorvel Games',
    Form2Label3: 'E-mail: info@example.org',
    Form2Label4: 'FidoNet: 2:0/0.0',
    Form2Label6: 'Post: 1 Example Street, Exampletown',
    Form2Label7: 'Phone: +1 555 0100 (example)',
};

const TabOrder = ['SpinEdit1', 'SpinEdit2', 'SpinEdit3', 'SpinEdit4', 'SpinEdit5', 'SpinEdit7',
                  'SpinEdit6', 'Button2', 'Button3', 'Button1', 'Edit2', 'Edit3', 'Memo1',
                  'Button4'];

withBrowsers('layout', context => {
    for (const scale of [1, 2]) {
        test(`every control at its place at ${scale * 100} %`, async () => {
            const page = await OpenPage(context, {scale});
            try {
                for (const [id, rect] of Object.entries(Controls))
                    assert.deepEqual(await Rect(page, id), rect, id);
                // The text of each label stays inside the box its width gives, as on the desktop.
                for (const id of Object.keys(Controls).filter(id => id.startsWith('Label'))) {
                    const [inkWidth, boxWidth] = await page.$eval(`#${id}`, label => [
                        label.firstElementChild.getBoundingClientRect().width,
                        label.getBoundingClientRect().width]);
                    assert.ok(inkWidth <= boxWidth + 1, `${id}: ${inkWidth} > ${boxWidth}`);
                }
            } finally {
                await page.close();
            }
        });
    }

    test('the initial texts, the focus in the name box with its text selected', async () => {
        const page = await OpenPage(context);
        try {
            assert.equal(await page.title(), 'Quorvel info v1.0 beta');
            for (const [id, text] of Object.entries(Texts))
                assert.equal(await page.$eval(`#${id}`, e => e.textContent), text, id);
            for (const [id, value] of Object.entries(Values))
                assert.equal(await Value(page, id), value, id);
            for (const id of ['Edit2', 'Edit3', 'Memo1'])
                assert.equal(await page.$eval(`#${id}`, e => e.readOnly), true, id);
            for (const id of Object.keys(Values))
                assert.ok(await page.$eval(`#${id}`, e => e instanceof HTMLInputElement ||
                                                          e instanceof HTMLTextAreaElement), id);
            assert.equal(await Focused(page), 'Edit1');
            assert.equal(await Selection(page, 'Edit1'), 'Unit');
            assert.equal(await page.$eval('#Form2Frame', e => e.hidden), true);
            assert.deepEqual(page.errors, []);
        } finally {
            await page.close();
        }
    });

    test('the About window\'s lines', async () => {
        const page = await OpenPage(context);
        try {
            for (const [id, text] of Object.entries(AboutTexts))
                assert.equal(await page.$eval(`#${id}`, e => e.textContent), text, id);
        } finally {
            await page.close();
        }
    });

    test('Tab goes through the controls in the desktop order, each box selected', async () => {
        const page = await OpenPage(context);
        try {
            const visited = [];
            for (let i = 0; i < TabOrder.length; ++i) {
                await page.keyboard.press('Tab');
                const id = await Focused(page);
                visited.push(id);
                if (id.startsWith('Edit') || id.startsWith('SpinEdit'))
                    assert.equal(await Selection(page, id), await Value(page, id), id);
            }
            assert.deepEqual(visited, TabOrder);
            // And back.
            const back = [];
            for (let i = 0; i < TabOrder.length; ++i) {
                await page.keyboard.down('Shift');
                await page.keyboard.press('Tab');
                await page.keyboard.up('Shift');
                back.push(await Focused(page));
            }
            assert.deepEqual(back, [...TabOrder.slice(0, -1)].reverse().concat(['Edit1']));
        } finally {
            await page.close();
        }
    });
});
