// The error box: the error's message under the application's title, an error icon and one OK
// button, modal over both windows until it is closed.

const box = document.getElementById('ErrorBox');
const text = document.getElementById('ErrorBoxText');
const caption = document.getElementById('ErrorBoxCaption');
const ok = document.getElementById('ErrorBoxOK');

let queue = Promise.resolve();

ok.addEventListener('click', () => box.close());

// Shows one box, and resolves once it is closed; a second error waits for the first box.
export function ShowError(module, message)
{
    queue = queue.then(() => new Promise(resolve => {
        const focused = document.activeElement;
        caption.textContent = module.ErrorBoxCaption();
        text.textContent = module.ErrorBoxText(message);
        box.addEventListener('close', () => {
            if (focused && focused.isConnected)
                focused.focus({preventScroll: true});
            resolve();
        }, {once: true});
        box.showModal();
        ok.focus();
    }));
    return queue;
}
