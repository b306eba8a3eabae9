// The page benchmark's minimal page: the same window as the page, worked by a single script of the
// usual kind, with none of the page's other behaviours, in JavaScript's doubles and no WebAssembly
// (the inexact way other calculators compute, which is wrong for some inputs; only its speed
// matters here).
const $ = id => document.getElementById(id);
const figure = id => Number($(id).value) || 1;

$('Button2').addEventListener('click', () => {
    const factor = term => 1 + 0.06 * term;
    const stack = damage =>
        Math.max(1, Math.trunc(factor(figure('SpinEdit3') - figure('SpinEdit6')) * damage *
                               figure('SpinEdit7')));
    $('Edit2').value = `${stack(figure('SpinEdit1'))}-${stack(figure('SpinEdit2'))}`;
    const hit =
        Math.trunc((figure('SpinEdit1') + figure('SpinEdit2')) / 2 * factor(figure('SpinEdit3')));
    const life = Math.trunc(figure('SpinEdit5') * factor(figure('SpinEdit4')));
    $('Edit3').value = String(Number((life / hit).toPrecision(15)));
});
$('Form1Frame').inert = false;
$('Edit1').focus();
$('Edit1').select();
