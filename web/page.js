// The main window: it loads the module, hands the window's events to the module's rules and
// shows what they return.

import createQuorvel from './quorvel.mjs';
import {Announce} from './a11y.js';
import {Beep, CloseBeep} from './beep.js';
import {ShowError} from './errorbox.js';
import {TSpinEdit} from './spinedit.js';
import {GuardText} from './textguard.js';
import {CompiledCode} from './wasm-start.js';
import {ActivateWindow, CentreInViewport, ManageWindow, MoveByCaption} from './windows.js';

const $ = id => document.getElementById(id);

// The unit list's storage, loaded once the window is ready, so that the window need not wait for
// it. A load that failed (the network gone before it came) is tried again by the next Save, under
// another address: a browser may keep a module's failure for the page's life (Firefox does).
let storage;
let storageLoads = 0;

function Storage()
{
    if (!storage) {
        // The address in a variable: a bundler takes an address written in the import for files
        // of its own to find, and finds none for the query.
        const address = storageLoads++ ? `./storage.js?retry=${storageLoads}` : './storage.js';
        storage = import(address).catch(error => {
            storage = undefined;
            throw error;
        });
    }
    return storage;
}

let separator;

// The browser's language's decimal separator, as its number format writes it. Read when first
// needed, or once the window is ready: a browser's first number format can take longer than the
// rest of the start.
function DecimalSeparator(module)
{
    if (separator === undefined) {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find(part => part.type === 'decimal');
        separator = module.DecimalSeparatorOf(decimal ? decimal.value : '');
    }
    return separator;
}

// The name box holds only what Save writes as shown: a text it may not hold is refused whole, a
// key at a time when typed, with the beep.
function KeepName(module, edit)
{
    GuardText(edit, (inserted, result) => module.NameAccepts(result));
}

// A result reads from its first character, however little of it fits the box.
function ShowResult(box, text)
{
    box.value = text;
    box.setSelectionRange(0, 0);
    box.scrollLeft = 0;
}

// The windows' texts, written once for the desktop's windows and the page: set as text only, never
// as markup.
function ShowTexts(texts, accessibleNames)
{
    for (const [id, text] of Object.entries(texts)) {
        const element = $(id);
        if (element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement)
            element.value = text;
        else if (element.classList.contains('label'))
            element.firstElementChild.textContent = text;
        else
            element.textContent = text;
    }
    for (const [id, name] of Object.entries(accessibleNames))
        $(id).setAttribute('aria-label', name);
    document.title = texts.Form1Caption;
}

function Start(module)
{
    const texts = module.WindowTexts();
    ShowTexts(texts, module.AccessibleNames());
    const frame = $('Form1Frame');
    const about = $('Form2Frame');
    // Each box's figure's upper bound; every lower bound is 1.
    const maximum = {1: module.MaxDamage, 2: module.MaxDamage, 3: module.MaxSkill,
                     4: module.MaxSkill, 5: module.MaxHitPoints, 6: module.MaxSkill,
                     7: module.MaxQuantity};
    const spins = {};
    for (const [n, upper] of Object.entries(maximum))
        spins[n] = new TSpinEdit(module, $(`SpinEdit${n}`), 1, upper,
                                 () => DecimalSeparator(module));

    window.addEventListener('languagechange', () => {
        separator = undefined;
    });
    KeepName(module, $('Edit1'));

    // A click takes the focus to the button first, as on the desktop, whichever browser it is.
    for (const button of document.querySelectorAll('.client .button'))
        button.addEventListener('pointerdown', event => {
            if (event.button === 0)
                button.focus({preventScroll: true});
        });

    $('Button2').addEventListener('click', () => {
        // Not every way of pressing the button moves the focus out of a spin box first.
        for (const spin of Object.values(spins))
            spin.BringIntoRange();
        const result = module.Calculate({
            DamageMin: spins[1].Value(),
            DamageMax: spins[2].Value(),
            AttackSkill: spins[3].Value(),
            DefenseSkill: spins[4].Value(),
            HitPoints: spins[5].Value(),
            Quantity: spins[7].Value(),
            EnemyDefenseSkill: spins[6].Value(),
        }, DecimalSeparator(module));
        ShowResult($('Edit2'), result.TotalDamageText);
        ShowResult($('Edit3'), result.CoefficientText);
        Announce(module.ResultsAnnouncement(result.TotalDamageText, result.CoefficientText));
    });

    $('Button3').addEventListener('click', async () => {
        // First, so that it sounds also when the save then fails.
        Beep();
        const name = $('Edit1').value;
        const coefficient = $('Edit3').value;
        let message;
        try {
            message = await (await Storage()).saveUnit(name, coefficient);
        } catch (error) {
            message = String(error && error.message ? error.message : error);
        }
        if (message)
            await ShowError(module, message);
    });

    const quit = () => Quit(frame, about);
    $('Button1').addEventListener('click', quit);
    $('Form1Close').addEventListener('click', quit);

    ManageWindow(frame);
    ManageWindow(about);
    MoveByCaption(about, $('Form2Bar'));
    let centred = false;
    $('Button4').addEventListener('click', () => {
        // Already open: left where it is, neither activated nor raised.
        if (!about.hidden)
            return;
        about.hidden = false;
        if (!centred) {
            centred = true;
            CentreInViewport(about);
        }
        about.focus({preventScroll: true});
        ActivateWindow(about);
    });
    $('Form2Close').addEventListener('click', () => {
        about.hidden = true;
        $('Button4').focus({preventScroll: true});
    });

    frame.inert = false;
    const name = $('Edit1');
    name.focus();
    name.select();
    (window.requestIdleCallback ?? setTimeout)(() => DecimalSeparator(module));
    Storage().catch(() => {});
}

// The program ends with its main window: the browser closes the page where it lets a page close
// itself; otherwise the page says so and takes no more input.
function Quit(frame, about)
{
    about.hidden = true;
    frame.inert = true;
    CloseBeep();
    window.close();
    if (window.closed)
        return;
    frame.hidden = true;
    document.activeElement?.blur();
    document.title = 'Quorvel info has ended';
    const ended = $('Ended');
    ended.hidden = false;
    // Nothing else stays in sight, as no other part of the page takes input any more: the unit
    // list's panel neither, should it come only now.
    const putAway = other => {
        if (other !== ended && other instanceof HTMLElement) {
            other.inert = true;
            other.hidden = true;
        }
    };
    [...document.body.children].forEach(putAway);
    new MutationObserver(changes => changes.forEach(({addedNodes}) => addedNodes.forEach(putAway)))
        .observe(document.body, {childList: true});
}

// The module over the code wasm-start.js has compiled.
async function LoadModule()
{
    const code = await CompiledCode;
    return new Promise((resolve, reject) => {
        createQuorvel({
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(code, imports)
                    .then(instance => receive(instance, code))
                    .catch(reject);
                return {};
            },
        }).then(resolve, reject);
    });
}

// The rest of the page (the unit list's panel, the service worker that keeps the page's files)
// comes once the window has started, or failed to, so that it takes nothing from the start.
LoadModule()
    .then(Start)
    .catch(error => {
        const failed = $('Failed');
        const reason = error && error.message ? error.message : error;
        failed.textContent = `Quorvel info could not start: ${reason}`;
        failed.hidden = false;
    })
    .finally(() => {
        import('./listpanel.js');
        import('./offline.js');
    });
