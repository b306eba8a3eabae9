// Linked into the module's script: Calculate(figures, separator) for the page, over the module's
// exported QuorvelCalculate (bind_calc.cpp). figures holds the window's seven figures by name;
// gives {TotalDamageText, CoefficientText}, or throws a RangeError for a figure outside its
// range.
Module['Calculate'] = (figures, separator) => {
    if (typeof separator !== 'string')
        throw new TypeError('The separator must be a string');
    const done = _QuorvelCalculate(figures.DamageMin, figures.DamageMax, figures.AttackSkill,
                                   figures.DefenseSkill, figures.HitPoints, figures.Quantity,
                                   figures.EnemyDefenseSkill, separator.length,
                                   separator.charCodeAt(0));
    // The texts are ASCII: a byte is a character.
    let at = _QuorvelCalculateTexts();
    const next = () => {
        let text = '';
        for (let byte = HEAPU8[at++]; byte !== 0; byte = HEAPU8[at++])
            text += String.fromCharCode(byte);
        return text;
    };
    if (!done)
        throw new RangeError(next());
    const TotalDamageText = next();
    return {TotalDamageText, CoefficientText: next()};
};
