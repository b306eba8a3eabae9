// The module's code, compiled from the moment the page is read: the page lists this script on its
// own, so that it runs as soon as it arrives, while the window's other scripts still load; page.js
// then only instantiates what it gives.
const url = new URL('quorvel.wasm', import.meta.url);

// A host that sends the code with another type than application/wasm refuses the compile as it
// streams: it is then compiled from its bytes, a copy of the same answer's, downloaded once. Any
// failure, a browser with no WebAssembly among them, is the promise's, which the page shows; a
// throw here would stop the page's scripts.
async function Compiled()
{
    if (typeof WebAssembly !== 'object')
        throw new Error('this browser runs no WebAssembly');
    const response = await fetch(url, {credentials: 'same-origin'});
    if (!response.ok)
        throw new Error(`${url.pathname}: ${response.status} ${response.statusText}`);
    const copy = response.clone();
    try {
        return await WebAssembly.compileStreaming(response);
    } catch {
        return WebAssembly.compile(await copy.arrayBuffer());
    }
}

export const CompiledCode = Compiled();
