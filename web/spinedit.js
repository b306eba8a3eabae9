// A spin box: a text box with a pair of arrow buttons inside its right edge. What its text reads
// as, what leaving it does, what an arrow does and which text it takes are the module's rules;
// this file only hands them the box's events.

import {Beep} from './beep.js';
import {GuardText, TypedText} from './textguard.js';

const RepeatDelayMs = 400;
const RepeatIntervalMs = 100;

export class TSpinEdit {
    // decimalSeparator: a function giving the separator the box takes as typed text now.
    constructor(module, input, minimum, maximum, decimalSeparator)
    {
        this.Module = module;
        this.Input = input;
        this.Minimum = minimum;
        this.Maximum = maximum;
        this.DecimalSeparator = decimalSeparator;
        input.setAttribute('aria-valuemin', String(minimum));
        input.setAttribute('aria-valuemax', String(maximum));
        // Cut and paste, and so a drop, work as in an ordinary edit box: only typed and composed
        // text is judged, as on the desktop.
        GuardText(input, inserted => this.Accepts(inserted), TypedText);
        this.ShowValue();
        for (const type of ['input', 'compositionend'])
            input.addEventListener(type, () => this.ShowValue());
        input.addEventListener('keydown', event => this.KeyDown(event));
        input.addEventListener('blur', () => this.BringIntoRange());
        const box = input.parentElement;
        this.Arrow(box.querySelector('.arrow.up'), 1);
        this.Arrow(box.querySelector('.arrow.down'), -1);
    }

    Value()
    {
        return this.Module.SpinValue(this.Input.value, this.Minimum);
    }

    SetText(text)
    {
        if (this.Input.value === text)
            return;
        this.Input.value = text;
        this.ShowValue();
    }

    // A screen reader says the value the text reads as.
    ShowValue()
    {
        this.Input.setAttribute('aria-valuenow', String(this.Value()));
    }

    BringIntoRange()
    {
        this.SetText(this.Module.SpinTextInRange(this.Input.value, this.Minimum, this.Maximum));
    }

    Step(delta)
    {
        this.SetText(
            this.Module.SpinStepText(this.Input.value, this.Minimum, this.Maximum, delta));
        const end = this.Input.value.length;
        this.Input.setSelectionRange(end, end);
    }

    Accepts(text)
    {
        return this.Module.SpinAcceptsText(text, this.DecimalSeparator());
    }

    // Whether a key with this text may act in the box. A browser's key events carry no text of
    // their own for Enter: it is given the carriage return that the desktop's key event has.
    AcceptsKey(text)
    {
        return this.Module.SpinAcceptsKey(text, this.DecimalSeparator());
    }

    KeyDown(event)
    {
        if (event.isComposing)
            return;
        const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
        if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && plain) {
            event.preventDefault();
            this.Step(event.key === 'ArrowUp' ? 1 : -1);
        } else if (event.key === 'Enter' && !this.AcceptsKey('\r')) {
            event.preventDefault();
            Beep();
        }
    }

    // An arrow button: pressing it takes the focus into the box; the step comes with the release
    // over it, and while it is held, after 400 ms and then every 100 ms, as long as the pointer
    // stays on it.
    Arrow(button, delta)
    {
        let held = null;
        const stopRepeat = () => {
            if (held && held.Timer) {
                clearTimeout(held.Timer);
                held.Timer = 0;
            }
        };
        const startRepeat = () => {
            stopRepeat();
            const repeat = () => {
                this.Step(delta);
                held.Timer = setTimeout(repeat, RepeatIntervalMs);
            };
            held.Timer = setTimeout(repeat, RepeatDelayMs);
        };
        const over = event => {
            const r = button.getBoundingClientRect();
            return event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top &&
                   event.clientY < r.bottom;
        };
        const end = () => {
            stopRepeat();
            held = null;
            button.classList.remove('pressed');
        };
        button.addEventListener('pointerdown', event => {
            if (event.button !== 0 || held)
                return;
            // The box keeps its caret: the button itself never takes the focus.
            event.preventDefault();
            this.Input.focus({preventScroll: true});
            button.setPointerCapture(event.pointerId);
            held = {Pointer: event.pointerId, Over: true, Timer: 0};
            button.classList.add('pressed');
            startRepeat();
        });
        button.addEventListener('pointermove', event => {
            if (!held || event.pointerId !== held.Pointer)
                return;
            const now = over(event);
            if (now === held.Over)
                return;
            held.Over = now;
            button.classList.toggle('pressed', now);
            if (now)
                startRepeat();
            else
                stopRepeat();
        });
        button.addEventListener('pointerup', event => {
            if (!held || event.pointerId !== held.Pointer)
                return;
            const step = over(event);
            end();
            if (step)
                this.Step(delta);
        });
        button.addEventListener('pointercancel', end);
        button.addEventListener('lostpointercapture', end);
        // A touch or a long press opens no menu over the arrows.
        button.addEventListener('contextmenu', event => event.preventDefault());
    }
}
