// Registers the service worker (sw.js) that keeps the page's files for use with no network.
// A browser without service workers, or a page not served from a secure origin (localhost
// counts as one), simply goes on without: every behaviour of the page stays the same.
if ('serviceWorker' in navigator && window.isSecureContext) {
    const register = () =>
        navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'})
            .catch((error) => console.warn('Quorvel info will not start offline:', error));
    // After the page's own files, so that the first visit starts no later for it.
    if (document.readyState === 'complete')
        register();
    else
        window.addEventListener('load', register, {once: true});
}
