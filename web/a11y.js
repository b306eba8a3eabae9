// What a screen reader and a keyboard need beyond the window's own controls: the results said
// each time Calculate gives them, and the About window closed from the keyboard.

const $ = id => document.getElementById(id);

const notice = $('ResultNotice');
let marked = false;

// The notice's text is said when it changes. Orca passes over a live region's text equal to the
// one it was last given, so a repeat of the same results ends in a no-break space every second
// time: a change that no one hears.
export function Announce(text)
{
    marked = !marked;
    notice.textContent = marked ? text : `${text}\u00A0`;
}

// A keyboard cannot reach the About window's caption button, and a browser keeps Alt+F4 for
// itself: Escape closes the window as its button does, and the focus goes back to About.
$('Form2Frame').addEventListener('keydown', event => {
    if (event.key !== 'Escape' || event.altKey || event.ctrlKey || event.metaKey ||
        event.shiftKey || event.isComposing)
        return;
    event.preventDefault();
    $('Form2Close').click();
});
