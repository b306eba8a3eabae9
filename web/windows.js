// The page's windows: which one is active, the About window's place, and moving a window by its
// caption, as a desktop's window manager does.

const frames = new Set();

function Activate(frame)
{
    for (const other of frames)
        other.classList.toggle('active', other === frame);
}

// A window is active while the focus is in it, or once it has been clicked.
export function ManageWindow(frame)
{
    frames.add(frame);
    frame.addEventListener('focusin', () => Activate(frame));
    frame.addEventListener('pointerdown', () => Activate(frame));
}

export function ActivateWindow(frame)
{
    Activate(frame);
}

// Dragging the caption moves a window placed on its own (the About window); the main window
// stays in the page's flow.
export function MoveByCaption(frame, caption)
{
    let drag = null;
    caption.addEventListener('pointerdown', event => {
        if (event.button !== 0 || event.target.closest('button'))
            return;
        event.preventDefault();
        caption.setPointerCapture(event.pointerId);
        drag = {Pointer: event.pointerId, X: event.clientX - frame.offsetLeft,
                Y: event.clientY - frame.offsetTop};
    });
    caption.addEventListener('pointermove', event => {
        if (!drag || event.pointerId !== drag.Pointer)
            return;
        PlaceWithin(frame, event.clientX - drag.X, event.clientY - drag.Y);
    });
    const stop = () => {
        drag = null;
    };
    caption.addEventListener('pointerup', stop);
    caption.addEventListener('pointercancel', stop);
}

// Keeps the caption inside the viewport, so that the window can always be moved back.
function PlaceWithin(frame, left, top)
{
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const leftmost = 40 - frame.offsetWidth;
    frame.style.left = `${Math.round(Math.max(leftmost, Math.min(left, width - 40)))}px`;
    frame.style.top = `${Math.round(Math.max(0, Math.min(top, height - 20)))}px`;
}

export function CentreInViewport(frame)
{
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    PlaceWithin(frame, (width - frame.offsetWidth) / 2, (height - frame.offsetHeight) / 2);
}
