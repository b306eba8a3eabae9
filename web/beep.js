// The default beep, through Web Audio: a short tone, as a desktop's bell sounds.

let context = null;

// A browser lets a page sound only after the player has done something on it; the context is
// made at the first beep, which always follows a key or a click.
function Context()
{
    if (!context) {
        const AudioContextClass = globalThis.AudioContext || globalThis.webkitAudioContext;
        if (!AudioContextClass)
            return null;
        context = new AudioContextClass();
    }
    if (context.state === 'suspended')
        context.resume().catch(() => {});
    return context;
}

export function Beep()
{
    const audio = Context();
    if (!audio)
        return;
    const start = audio.currentTime;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'sine';
    tone.frequency.value = 880;
    // Rising and falling over a few milliseconds, so that it does not click.
    volume.gain.setValueAtTime(0, start);
    volume.gain.linearRampToValueAtTime(0.2, start + 0.005);
    volume.gain.setValueAtTime(0.2, start + 0.095);
    volume.gain.linearRampToValueAtTime(0, start + 0.1);
    tone.connect(volume).connect(audio.destination);
    tone.start(start);
    tone.stop(start + 0.1);
}

// Quit: the page sounds no more.
export function CloseBeep()
{
    if (context)
        context.close().catch(() => {});
    context = null;
}
