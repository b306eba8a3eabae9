// On a touch screen the windows are drawn larger, the main window to the width of the screen, so
// that every label can be read and every control touched; with a mouse they keep the size the
// desktop gives them. The scale follows the screen as it turns; pinch zoom still works on top.

const $ = id => document.getElementById(id);

const touch = matchMedia('(pointer: coarse)');
const root = document.documentElement;
const main = $('Form1Frame');
const about = $('Form2Frame');
// Room left free at each side of a window.
const MarginPx = 8;

// The largest scale, and never below 1, at which the window fits the viewport within margins.
// offsetWidth and offsetHeight are the window's own size, before any scale.
function FittingScale(frame)
{
    const width = root.clientWidth - 2 * MarginPx;
    const height = root.clientHeight - 2 * MarginPx;
    if (!frame.offsetWidth || !frame.offsetHeight)
        return 1;
    return Math.max(1, Math.min(width / frame.offsetWidth, height / frame.offsetHeight));
}

function Fit()
{
    root.classList.toggle('phone', touch.matches);
    if (!touch.matches)
        return;
    const scale = FittingScale(main);
    root.style.setProperty('--phone-main-scale', String(scale));
    // The page below the window starts below the window as it is drawn.
    root.style.setProperty('--phone-main-extra', `${(scale - 1) * main.offsetHeight}px`);
    root.style.setProperty('--phone-about-scale', String(FittingScale(about)));
}

touch.addEventListener('change', Fit);
window.addEventListener('resize', Fit);
// The About window has its size only once it is shown.
new ResizeObserver(Fit).observe(about);
Fit();

// A touch on an arrow steps the figure without calling up the on-screen keyboard, which would
// cover half the window while the arrow is held; a touch in the box itself calls it up.
for (const box of document.querySelectorAll('.spin > .edit')) {
    const keyboard = box.inputMode;
    const restore = () => {
        box.inputMode = keyboard;
    };
    for (const arrow of box.parentElement.querySelectorAll('.arrow'))
        arrow.addEventListener('pointerdown', event => {
            if (event.pointerType === 'touch')
                box.inputMode = 'none';
        }, {capture: true});
    box.addEventListener('pointerdown', restore);
    box.addEventListener('blur', restore);
}
