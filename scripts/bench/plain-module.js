// The yardstick's stand-in for the page's module, for web_benchmark.mjs: what the page's scripts
// ask of the module, written the usual way, in JavaScript, with no WebAssembly. Only its speed
// matters: its rules are near the module's, not the same, and its figures are in JavaScript's
// doubles (the inexact way other calculators compute, which is wrong for some inputs).

const integer = text => {
    const match = /^\s*([+-]?\d+)/.exec(text);
    return match ? Number(match[1]) : null;
};
const clamp = (value, minimum, maximum) => Math.min(Math.max(value, minimum), maximum);

// texts: the windows' texts and names, and the error box's caption, as the page's module gives
// them.
export function StandIn({windowTexts, accessibleNames, errorBoxCaption})
{
    const factor = term => 1 + 0.06 * term;
    return {
        MaxDamage: 100,
        MaxSkill: 100,
        MaxHitPoints: 500,
        MaxQuantity: 9999,
        WindowTexts: () => ({...windowTexts}),
        AccessibleNames: () => ({...accessibleNames}),
        ErrorBoxCaption: () => errorBoxCaption,
        ErrorBoxText: message => message,
        DecimalSeparatorOf: point => (point.length === 1 ? point : '.'),
        SpinValue: (text, minimum) => integer(text) ?? minimum,
        SpinTextInRange: (text, minimum, maximum) =>
            String(clamp(integer(text) ?? minimum, minimum, maximum)),
        SpinStepText: (text, minimum, maximum, delta) =>
            String(clamp((integer(text) ?? minimum) + delta, minimum, maximum)),
        SpinAcceptsText: (text, separator) =>
            [...text].every(c => /[0-9+\-\s]/.test(c) || c === separator),
        SpinAcceptsKey: (text, separator) => /^[0-9+\-]$/.test(text) || text === separator,
        NameAccepts: text => !/[\u0000-\u001f\u007f-\u009f\u2028\u2029]/.test(text),
        Calculate(figures, separator) {
            const stack = damage => Math.max(1, Math.trunc(
                factor(figures.AttackSkill - figures.EnemyDefenseSkill) * damage *
                figures.Quantity));
            const hit = Math.trunc((figures.DamageMin + figures.DamageMax) / 2 *
                                   factor(figures.AttackSkill));
            const life = Math.trunc(figures.HitPoints * factor(figures.DefenseSkill));
            return {
                TotalDamageText: `${stack(figures.DamageMin)}-${stack(figures.DamageMax)}`,
                CoefficientText: String(Number((life / hit).toPrecision(15)))
                                     .replace('.', separator),
            };
        },
    };
}
