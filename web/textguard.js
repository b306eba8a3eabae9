// What keeps a text box to the text its rule lets it hold, however the text comes: typed,
// pasted, dropped, inserted by an editing command or committed by an input method (a spin box
// judges only what is typed or composed: its paste and drop are an ordinary edit box's). A
// refused insertion leaves the box as it was, with the beep.

import {Beep} from './beep.js';

// Every way text comes into a text box that carries the text itself.
const InsertedText = new Set(['insertText', 'insertReplacementText', 'insertFromPaste',
                              'insertFromPasteAsQuotation', 'insertFromDrop', 'insertFromYank']);

// The text an input event brings, from its data or from its clipboard or drag.
function InsertedTextOf(event)
{
    if (event.data != null)
        return event.data;
    if (event.dataTransfer)
        return event.dataTransfer.getData('text/plain');
    return '';
}

// Text typed, and the replacement a spelling checker types for a word.
export const TypedText = new Set(['insertText', 'insertReplacementText']);

// takes(inserted, result): whether the box may take the inserted text, which leaves it holding
// result. judged: the input types it judges, every way text comes in unless told; an input
// method's text is judged whatever they are.
export function GuardText(input, takes, judged = InsertedText)
{
    const state = () => ({Text: input.value, Start: input.selectionStart,
                          End: input.selectionEnd});
    const restore = saved => {
        input.value = saved.Text;
        input.setSelectionRange(saved.Start, saved.End);
    };
    // Where the text stood before the change now landing, and whether its refusal has beeped.
    let before = null;
    let beeped = false;
    let composing = null;

    // The text as it stood before the insertion now landing: as last seen, where the box still
    // holds what lay before and after its selection then; otherwise the box without the text
    // just inserted before the caret.
    const Before = inserted => {
        const text = input.value;
        if (before && text.startsWith(before.Text.slice(0, before.Start)) &&
            text.endsWith(before.Text.slice(before.End)) &&
            text.length >= before.Text.length - (before.End - before.Start))
            return before;
        const end = input.selectionStart;
        const start = Math.max(0, end - inserted.length);
        return {Text: text.slice(0, start) + text.slice(end), Start: start, End: start};
    };

    for (const type of ['focus', 'keydown', 'pointerup', 'select', 'selectionchange'])
        input.addEventListener(type, () => {
            before = state();
        });
    input.addEventListener('beforeinput', event => {
        // A composition's text is judged when it is committed: browsers let no page cancel it
        // while it is shown.
        if (event.isComposing || !judged.has(event.inputType))
            return;
        before = state();
        beeped = false;
        const inserted = InsertedTextOf(event);
        const text = input.value;
        const result = text.slice(0, input.selectionStart) + inserted +
                       text.slice(input.selectionEnd);
        if (!takes(inserted, result)) {
            event.preventDefault();
            Beep();
            // Where it cannot be cancelled, the input after it takes it back, without another
            // beep.
            beeped = !event.defaultPrevented;
        }
    });
    // Not every insertion comes with a beforeinput a page can cancel (an editing command's does
    // not): one the box does not take is taken back once it has landed.
    input.addEventListener('input', event => {
        if (event.isComposing)
            return;
        const inserted = InsertedTextOf(event);
        if (judged.has(event.inputType) && !takes(inserted, input.value)) {
            if (!beeped)
                Beep();
            restore(Before(inserted));
        }
        beeped = false;
        before = state();
    });
    input.addEventListener('compositionstart', () => {
        composing = state();
    });
    input.addEventListener('compositionend', event => {
        if (composing && !takes(event.data ?? '', input.value)) {
            Beep();
            restore(composing);
        }
        composing = null;
    });
}
