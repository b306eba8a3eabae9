// Calculate as the page's script calls it: the site's own module, loaded under the page's
// Content-Security-Policy, in each browser. The core's digits are proved by the digest; these
// cases prove what the binding adds: the figures' names, the separator, the refusal of a figure
// outside its box's range.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {withBrowsers} from './browsers.mjs';

const names = ['DamageMin', 'DamageMax', 'AttackSkill', 'DefenseSkill', 'HitPoints', 'Quantity',
               'EnemyDefenseSkill'];
const figures = values => Object.fromEntries(names.map((name, i) => [name, values[i]]));

// Figures in the order of names, the separator, and the two texts the window shows.
const cases = [
    [[1, 1, 1, 1, 1, 1, 1], '.', '1-1', '1'],
    [[2, 3, 5, 5, 10, 20, 3], '.', '44-67', '4.33333333333333'],
    [[2, 3, 5, 5, 10, 20, 3], ',', '44-67', '4,33333333333333'],
    [[1, 1, 1, 1, 1, 100, 14], '.', '22-22', '1'],
    [[3, 1, 1, 1, 1, 1, 1], ',', '3-1', '0,5'],
    [[100, 100, 100, 1, 1, 1, 1], '.', '694-694', '0.00142857142857143'],
    [[1, 100, 100, 100, 500, 9999, 100], ',', '9999-999900', '9,91501416430595'],
    [[42, 43, 1, 2, 356, 1, 1], '.', '42-43', '8.84444444444445'],
    [[44, 45, 100, 100, 472, 1, 1], '.', '305-312', '10.6237942122187'],
    // Any separator text but one character gives the point.
    [[2, 3, 5, 5, 10, 20, 3], '', '44-67', '4.33333333333333'],
    [[2, 3, 5, 5, 10, 20, 3], ',.', '44-67', '4.33333333333333'],
];

// Each figure just outside its range, one at a time.
const outside = [
    ['DamageMin', 0], ['DamageMax', 101], ['AttackSkill', 0], ['DefenseSkill', 101],
    ['HitPoints', 501], ['Quantity', 10000], ['EnemyDefenseSkill', -5],
];

// Calculate(figures, separator) in the page: its texts, or the name and message it threw.
function calculate(page, values, separator) {
    return page.evaluate(async (figures, separator) => {
        const {default: createQuorvel} = await import('./quorvel.mjs');
        globalThis.quorvel ??= await createQuorvel();
        try {
            return globalThis.quorvel.Calculate(figures, separator);
        } catch (error) {
            return {thrown: error.name, message: error.message};
        }
    }, figures(values), separator);
}

withBrowsers('Calculate', context => {
    let page;

    test('gives the window\'s texts, loaded under the page\'s policy', async () => {
        page = await context.open('index.html');
        for (const [values, separator, total, coefficient] of cases)
            assert.deepEqual(await calculate(page, values, separator),
                             {TotalDamageText: total, CoefficientText: coefficient},
                             `${values} with ${JSON.stringify(separator)}`);
        assert.deepEqual(page.errors, []);
    });

    test('refuses a figure outside its range', async () => {
        for (const [name, value] of outside) {
            const values = names.map(other => (other === name ? value : 1));
            const result = await calculate(page, values, '.');
            assert.equal(result.thrown, 'RangeError', `${name} ${value}`);
            assert.match(result.message, new RegExp(`^${name} must lie in 1\\.\\.`));
        }
        // The module still calculates after each refusal.
        assert.deepEqual(await calculate(page, [2, 3, 5, 5, 10, 20, 3], '.'),
                         {TotalDamageText: '44-67', CoefficientText: '4.33333333333333'});
    });
});
