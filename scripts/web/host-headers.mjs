// The headers a host sends with each file of the site (docs/web.md, "The headers a host sends"),
// as scripts/web/serve.mjs sends them: the page's Content-Security-Policy, which its <meta> also
// carries so that it holds on a host that sends none, with what only a header can say (no
// framing); no guessing a file's type against the one sent; and no address of the page passed on
// to another site. The WebAssembly type, application/wasm, is in serve.mjs's table of types.
export const contentSecurityPolicy = [
    'default-src \'none\'',
    'script-src \'self\' \'wasm-unsafe-eval\'',
    'style-src \'self\'',
    'connect-src \'self\'',
    'worker-src \'self\'',
    'img-src \'self\' data:',
    'manifest-src \'self\'',
    'base-uri \'none\'',
    'form-action \'none\'',
    'frame-ancestors \'none\'',
].join('; ');

export function hostHeaders()
{
    return {
        'Content-Security-Policy': contentSecurityPolicy,
        'X-Content-Type-Options': 'nosniff',
        'Referrer-Policy': 'no-referrer',
    };
}
