// Runs the whole-domain digest test in this worker and posts {status, output} when it ends.
import createDigest from './digest.mjs';

const output = [];
const print = text => output.push(text);
createDigest({
    print,
    printErr: print,
    onExit: status => postMessage({status, output: output.join('\n')}),
    onAbort: reason => postMessage({status: 'aborted', output: `${output.join('\n')}\n${reason}`}),
});
