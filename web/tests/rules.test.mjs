// The window's rules as the page gets them from the module, in each browser: JavaScript's strings
// reach them and come back whole (a lone surrogate among them), a separator is taken as the
// window takes it, and every name the page calls is there. The rules themselves are proven case
// by case in calc/tests/tst_formrules.cpp.
import {test} from 'node:test';
import assert from 'node:assert/strict';

import {withBrowsers} from './browsers.mjs';

// [name, arguments, result]
const cases = [
    ['SpinValue', ['1', 1], 1],
    ['SpinValue', [' $FFFFFFFF', 1], -1],
    ['SpinValue', ['0x80000000', 1], -2147483648],
    ['SpinValue', ['-2147483648', 1], -2147483648],
    ['SpinValue', ['2147483648', 1], 1],
    ['SpinValue', ['', 1], 1],
    ['SpinValue', ['12 ', 1], 1],
    ['SpinValue', ['1\uD800', 1], 1],
    ['SpinTextInRange', ['0', 1, 100], '1'],
    ['SpinTextInRange', ['10000', 1, 9999], '9999'],
    ['SpinTextInRange', ['  50', 1, 100], '  50'],
    ['SpinTextInRange', ['abc', 1, 100], 'abc'],
    ['SpinTextInRange', ['x\uDC00', 1, 100], 'x\uDC00'],
    ['SpinStepText', ['100', 1, 100, 1], '100'],
    ['SpinStepText', ['499', 1, 500, 1], '500'],
    ['SpinStepText', ['abc', 1, 100, -1], '1'],
    ['SpinStepText', ['2147483647', 1, 9999, 1], '9999'],
    ['SpinAcceptsText', ['1,5', ','], true],
    ['SpinAcceptsText', ['1,5', '.'], false],
    ['SpinAcceptsText', ['+-09', '.'], true],
    ['SpinAcceptsText', ['\u0661', '.'], false],
    ['SpinAcceptsText', ['1\u066B5', '\u066B'], false],
    ['SpinAcceptsKey', ['\b', '.'], true],
    ['SpinAcceptsKey', ['\r', '.'], false],
    ['SpinAcceptsKey', ['a', '.'], false],
    ['NameAccepts', ['Knight'], true],
    ['NameAccepts', ['<img src=x onerror=alert(1)>'], true],
    ['NameAccepts', ['Caf\u00E9 \u20AC \u{1F600}'], true],
    ['NameAccepts', [''], true],
    ['NameAccepts', ['Kn\tight'], false],
    ['NameAccepts', ['Kn\u0081ight'], false],
    ['NameAccepts', ['Kn\u2028ight'], false],
    ['NameAccepts', ['Kn\u2029ight'], false],
    ['NameAccepts', ['Kn\uD800ight'], false],
    ['NameAccepts', ['\uDE00\uD83D'], false],
    ['ErrorBoxText', ['File not found'], 'File not found.'],
    ['ErrorBoxText', ['Done.'], 'Done.'],
    ['ErrorBoxText', ['\uD800'], '\uD800.'],
    ['ErrorBoxText', [''], ''],
    ['ErrorBoxCaption', [], 'quorvel'],
    ['DecimalSeparatorOf', ['.'], '.'],
    ['DecimalSeparatorOf', [','], ','],
    ['DecimalSeparatorOf', ['\u066B'], '.'],
    ['DecimalSeparatorOf', ['..'], '.'],
    ['DecimalSeparatorOf', [''], '.'],
];

const bounds = {MaxDamage: 100, MaxSkill: 100, MaxHitPoints: 500, MaxQuantity: 9999};

// Strings cross to the page and back as their code units, which the driver's JSON might not
// keep for a lone surrogate.
const units = value => typeof value !== 'string' ? value :
    {units: Array.from({length: value.length}, (_, i) => value.charCodeAt(i))};
const text = value => value?.units ? String.fromCharCode(...value.units) : value;

withBrowsers('the window\'s rules from the module', context => {
    test('each rule answers as the window does', async () => {
        const page = await context.open('rules.html');
        const answers = await page.evaluate(async (sent, names) => {
            const units = value => typeof value !== 'string' ? value :
                {units: Array.from({length: value.length}, (_, i) => value.charCodeAt(i))};
            const text = value => value?.units ? String.fromCharCode(...value.units) : value;
            const {default: createQuorvel} = await import('./quorvel.mjs');
            const module = await createQuorvel();
            return {
                results: sent.map(([name, args]) => units(module[name](...args.map(text)))),
                bounds: Object.fromEntries(names.map(name => [name, module[name]])),
            };
        }, cases.map(([name, args]) => [name, args.map(units)]), Object.keys(bounds));
        const got = cases.map(([name, args], i) => [name, args, text(answers.results[i])]);
        assert.deepEqual(got, cases);
        assert.deepEqual(answers.bounds, bounds);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
}, {extra: {'/rules.html': ['text/html; charset=utf-8', '<!DOCTYPE html><title>rules</title>']}});
